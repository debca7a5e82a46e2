/*
 * Holds a counter state, with no window or painting, to its defaults and to what BuildWheels makes
 * of it. The tests set the fields a host would set, call BuildWheels, and then read the spacing,
 * the decimal count and the wheels it leaves behind. The order matters, since the style takes
 * effect on spacing and decimals only in that call.
 */
#include "counter/counter_state.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win/perf_counter.h"

namespace {

// The wheels' decimal flags as a text, leftmost wheel first: "000001".
std::string DecimalFlags(const CounterState& state) {
  std::string flags;
  for (const auto& wheel : state.wheels) flags += wheel->isDecimal ? '1' : '0';
  return flags;
}

TEST(CounterState, DefaultsAndFirstClockReading) {
  // Must exist before the state, which takes its lastTick from this clock while it is constructed.
  win::ManualClock clock(123'456'789);
  const CounterState state;
  EXPECT_EQ(state.margin, 8.0);
  EXPECT_EQ(state.cellInsetX, 2.0);
  EXPECT_EQ(state.cellInsetY, 2.0);
  EXPECT_EQ(state.cellGap, 2.0);
  EXPECT_EQ(state.digitCount, 6);
  EXPECT_EQ(state.decimalCount, 1);
  EXPECT_EQ(state.value, 0.0);
  EXPECT_EQ(state.step, 0.2);
  EXPECT_EQ(state.lastTick, 123'456'789);
  EXPECT_TRUE(state.wheels.empty());
  for (std::uint32_t color : state.colors) EXPECT_EQ(color, 0xFF000000u);
  EXPECT_EQ(state.style, 2);
}

TEST(CounterState, StylePresetsAndDecimalWheels) {
  struct Case {
    const char* name;
    std::int32_t style, digitCount, decimalCount;  // as the host sets them
    double margin, insetX, insetY, gap;            // after BuildWheels
    std::int32_t finalDecimalCount;
    const char* flags;
  };
  // Style 1 ends with two decimals whether the host asked for 1 or 3, but never with more than
  // there are wheels: one wheel and 0 asked for gives 1. Style 7 has no presets, so the host's 3
  // stays and gives "000111".
  const Case cases[] = {
      {"style 0 keeps the defaults", 0, 6, 1, 8.0, 2.0, 2.0, 2.0, 1, "000001"},
      {"style 1 has two decimals", 1, 6, 1, 8.0, 0.0, 0.0, 0.0, 2, "000011"},
      {"style 2 rounds and insets", 2, 6, 1, 5.0, 0.0, 10.0, 0.0, 1, "000001"},
      {"style 1 overrides three decimals", 1, 6, 3, 8.0, 0.0, 0.0, 0.0, 2, "000011"},
      {"style 7 changes nothing", 7, 6, 3, 8.0, 2.0, 2.0, 2.0, 3, "000111"},
      {"no decimals", 0, 6, 0, 8.0, 2.0, 2.0, 2.0, 0, "000000"},
      {"one-wheel style 1 stays within its wheel", 1, 1, 0, 8.0, 0.0, 0.0, 0.0, 1, "1"},
      {"one-wheel style 0", 0, 1, 1, 8.0, 2.0, 2.0, 2.0, 1, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CounterState state;
    state.style = c.style;
    state.digitCount = c.digitCount;
    state.decimalCount = c.decimalCount;
    state.BuildWheels();
    EXPECT_EQ(state.margin, c.margin);
    EXPECT_EQ(state.cellInsetX, c.insetX);
    EXPECT_EQ(state.cellInsetY, c.insetY);
    EXPECT_EQ(state.cellGap, c.gap);
    EXPECT_EQ(state.decimalCount, c.finalDecimalCount);
    EXPECT_EQ(DecimalFlags(state), c.flags);
  }
}

TEST(CounterState, RebuildingStartsAgainAtZero) {
  CounterState state;
  state.style = 1;
  state.value = 987654.3;
  state.BuildWheels();
  // Moves the wheels off zero first, so that the zeros below can only come from the rebuild.
  for (auto& wheel : state.wheels) wheel->position = wheel->target = 7.0;

  state.BuildWheels();
  ASSERT_EQ(state.wheels.size(), 6u);
  for (const auto& wheel : state.wheels) {
    EXPECT_EQ(wheel->position, 0.0);
    EXPECT_EQ(wheel->target, 0.0);
  }
  // The presets are set, not added up, so a second build gives the same decimals and margin as
  // one.
  EXPECT_EQ(state.decimalCount, 2);
  EXPECT_EQ(state.margin, 8.0);
  EXPECT_EQ(DecimalFlags(state), "000011");

  state.ClearWheels();
  EXPECT_TRUE(state.wheels.empty());
}

}  // namespace
