/*
 * Checks the wheel arithmetic without a window, from a value to the positions its wheels take.
 * FormatDigits turns the value into text of fixed width, ComputeTargets reads one digit per wheel
 * from it, StepWheels rolls the wheels forwards, and AdvanceWheels does so only when enough time
 * has passed since the state's last reading. Time comes from a ManualClock that stands still until
 * a test moves it, so each step happens at a known moment. The desktop's animation setting is
 * shared by the process, so tests that change it go through an object that puts it back.
 */
#include "counter/wheel_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/win/perf_counter.h"
#include "platform/win/system.h"

using namespace win;

namespace {

// Values that are not finite have no digits of their own; the tables expect them to show as zero.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// With decimals the value is rounded, padded with zeros on the left and cut to its last `width`
// characters, the point included: 12356.89 with two places is 8 characters, so width 7 leaves
// 2356.89. The padding goes before a minus, hence 000-5.0.
TEST(FormatDigits, FixedWidthText) {
  struct Case {
    double value;
    std::int32_t width, decimals;
    const char* text;
  };
  // Without decimals the fraction is dropped, not rounded: 123.9 gives 000123, while 12356.89 to
  // one place gives 12356.9. A width of zero or less gives an empty string.
  const Case cases[] = {
      {999999.9, 7, 1, "99999.9"},
      {999999.99, 7, 2, "9999.99"},
      {12356.89, 7, 1, "12356.9"},
      {12356.89, 7, 2, "2356.89"},
      {0.0, 7, 1, "00000.0"},
      {0.0, 7, 2, "0000.00"},
      {-5.0, 7, 1, "000-5.0"},
      {-0.0, 7, 1, "000-0.0"},
      {-0.0, 6, 0, "000000"},
      {123.9, 6, 0, "000123"},
      {-5.7, 6, 0, "0000-5"},
      {1234567.0, 6, 0, "234567"},
      // Whole numbers at and beyond the 32-bit range show their lowest places alike.
      {2147483647.0, 6, 0, "483647"},
      {2147483648.9, 6, 0, "483648"},
      {-2147483648.0, 6, 0, "483648"},
      {-2147483649.0, 6, 0, "483649"},
      {12345678901.0, 6, 0, "678901"},
      {-12345678901.5, 6, 0, "678901"},
      {1e308, 6, 0, "118336"},
      {1e308, 12, 2, "223118336.00"},
      {-1e308, 7, 2, "8336.00"},
      {kNaN, 7, 1, "00000.0"},
      {kNaN, 6, 0, "000000"},
      {kInf, 7, 2, "0000.00"},
      {-kInf, 6, 0, "000000"},
      {5.0, 0, 1, ""},
      {5.0, -3, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " width " << c.width << " places " << c.decimals);
    EXPECT_EQ(FormatDigits(c.value, c.width, c.decimals), c.text);
  }
}

// The targets, and the text that reads them out.
TEST(ComputeTargets, OneDigitPerWheel) {
  struct Case {
    std::int32_t digitCount, decimalCount;
    double value;
    std::vector<std::int32_t> targets;
    const char* text;
  };
  // The point takes a character but no wheel, so six wheels with decimals read seven characters. A
  // minus in the text becomes a 0 on its wheel: 000-5.0 gives 0 0 0 0 5 0. The spoken text drops
  // the leading zeros but keeps one before the point, even where no wheel shows it: 7.3 on a
  // single decimal wheel reads 0.3.
  const Case cases[] = {
      {6, 1, 999999.9, {9, 9, 9, 9, 9, 9}, "99999.9"},
      {6, 2, 999999.99, {9, 9, 9, 9, 9, 9}, "9999.99"},
      {6, 1, 12356.89, {1, 2, 3, 5, 6, 9}, "12356.9"},
      {6, 2, 12356.89, {2, 3, 5, 6, 8, 9}, "2356.89"},
      {6, 1, 0.0, {0, 0, 0, 0, 0, 0}, "0.0"},
      {6, 1, -5.0, {0, 0, 0, 0, 5, 0}, "5.0"},
      {6, 0, 123.9, {0, 0, 0, 1, 2, 3}, "123"},
      {6, 0, 1234567.0, {2, 3, 4, 5, 6, 7}, "234567"},
      {6, 0, 12345678901.0, {6, 7, 8, 9, 0, 1}, "678901"},
      {6, 1, kNaN, {0, 0, 0, 0, 0, 0}, "0.0"},
      {6, 2, -kInf, {0, 0, 0, 0, 0, 0}, "0.00"},
      {1, 1, 7.3, {3}, "0.3"},
      {1, 0, 7.3, {7}, "7"},
      {6, 6, 0.123456, {1, 2, 3, 4, 5, 6}, "0.123456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " on " << c.digitCount << " wheels, "
                                    << c.decimalCount << " decimal");
    CounterState state;
    state.digitCount = c.digitCount;
    state.decimalCount = c.decimalCount;
    state.value = c.value;
    EXPECT_EQ(ComputeTargets(state), c.targets);
    EXPECT_EQ(TargetText(state), c.text);
  }
}

// A one-wheel counter at `position` rolled to `target` until it stops; the positions it took.
std::vector<double> Walk(double position, std::int32_t target, double step) {
  CounterState state;
  state.digitCount = 1;
  state.BuildWheels();
  state.wheels[0]->position = position;
  state.step = step;
  std::vector<double> positions;
  // StepWheels returns false once nothing moves, which ends the walk; the limit of 100 keeps a
  // wheel that never arrives from hanging the test.
  while (StepWheels(state, {target}) && positions.size() < 100) {
    positions.push_back(state.wheels[0]->position);
  }
  // Holds even when the walk is empty: the target is written whether or not the wheel moves.
  EXPECT_EQ(state.wheels[0]->target, target);
  return positions;
}

TEST(StepWheels, WheelsRollForwardsAndStopOnTheirDigit) {
  struct Case {
    const char* name;
    double position;
    std::int32_t target;
    double step;
    std::vector<double> positions;
  };
  // Steps of 0.5, 1 and 3 are exact in binary, so the positions can be compared for equality. From
  // 5 towards 2 by 3, the wheel goes to 8, then 11 wraps to 1, and the next step would pass 2 and
  // stops there.
  const Case cases[] = {
      {"9 rolls on through 0", 9.0, 0, 0.5, {9.5, 0.0}},
      {"clamped at the target after a wrap", 5.0, 2, 3.0, {8.0, 1.0, 2.0}},
      {"never backwards", 7.5, 7, 1.0, {8.5, 9.5, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.0}},
      {"within the tolerance is arrived", 2.999995, 3, 0.2, {}},
      {"a huge step arrives at once", 3.0, 1, 20.0, {1.0}},
      {"a step of 10 arrives at once", 4.0, 3, 10.0, {3.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Walk(c.position, c.target, c.step), c.positions);
  }
}

TEST(StepWheels, OnlyWheelsAwayFromTheirTargetMove) {
  CounterState state;
  state.digitCount = 3;
  state.BuildWheels();
  state.wheels[1]->position = 4.0;
  state.wheels[1]->target = 9.0;  // stale: every step rewrites it
  EXPECT_TRUE(StepWheels(state, {0, 4, 1}));
  EXPECT_EQ(state.wheels[0]->position, 0.0);
  EXPECT_EQ(state.wheels[1]->position, 4.0);
  EXPECT_EQ(state.wheels[1]->target, 4.0);
  EXPECT_DOUBLE_EQ(state.wheels[2]->position, 0.2);
}

TEST(ElapsedMs, MicrosecondsOfAnyPairOfReadings) {
  win::ManualClock clock(1'000'000'000'000);
  clock.Advance(1'999);  // 1.999 microseconds truncate to 1
  EXPECT_EQ(ElapsedMs(1'000'000'000'000), 0.001f);

  // Three hours of nanoseconds: the product with 1,000,000 is beyond 64 bits.
  const std::int64_t threeHours = 3LL * 3600 * 1'000'000'000;
  // 1.08e13 ticks times 1,000,000 is 1.08e19, above the signed 64-bit maximum of about 9.22e18.
  clock.Set(threeHours + 5);
  EXPECT_EQ(ElapsedMs(5), 10'800'000.0f);

  // The widest pair of readings is 2^64 - 1 ticks apart, a difference that a signed 64-bit
  // subtraction cannot hold.
  clock.Set(std::numeric_limits<std::int64_t>::max());
  EXPECT_FLOAT_EQ(ElapsedMs(std::numeric_limits<std::int64_t>::min()), 18'446'744'073'709.551f);
  EXPECT_FLOAT_EQ(ElapsedMs(std::numeric_limits<std::int64_t>::max() - 60'000'000), 60.0f);
}

// The clock's second argument is its frequency. At 0 no time can be computed, so the elapsed time
// must still reach the minimum interval, or the wheels would never move.
TEST(ElapsedMs, ZeroFrequencyMakesTheStepDue) {
  win::ManualClock clock(0, 0);
  EXPECT_GE(ElapsedMs(0), kMinStepIntervalMs);
  CounterState state;
  state.BuildWheels();
  state.value = 1.0;
  EXPECT_TRUE(AdvanceWheels(state));
}

class AdvanceWheelsTest : public testing::Test {
 protected:
  win::ManualClock clock{42'000'000'000};
  CounterState state;  // constructed after the clock, so lastTick reads it
};

TEST_F(AdvanceWheelsTest, StepIsDueAtSixtyMilliseconds) {
  state.style = 0;
  state.BuildWheels();
  state.value = 12356.89;
  const std::int64_t start = state.lastTick;

  // A call that comes too early must leave lastTick alone. Were it rewritten here, the next 0.1 ms
  // would count from this call and the step would not be due.
  clock.AdvanceMs(59.9);
  EXPECT_FALSE(StepDue(state));
  EXPECT_FALSE(AdvanceWheels(state));
  EXPECT_EQ(state.lastTick, start);
  EXPECT_EQ(state.wheels[0]->position, 0.0);

  clock.AdvanceMs(0.1);  // 60.0 in all
  EXPECT_TRUE(StepDue(state));
  EXPECT_TRUE(AdvanceWheels(state));
  EXPECT_FALSE(StepDue(state));
  EXPECT_EQ(state.lastTick, clock.Now());
  const double expected[] = {0.2, 0.2, 0.2, 0.2, 0.2, 0.2};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(state.wheels[i]->position, expected[i]);
}

TEST_F(AdvanceWheelsTest, RollsToTheValueThenRestsButKeepsTicking) {
  state.style = 0;
  state.BuildWheels();
  state.value = 12356.89;

  // Driven as the window's 25 ms timer drives it: a step every third tick (75 ms). The wheels
  // are on their targets only after the step that moved the last of them.
  int steps = 0;
  // Ticks fall at 25, 50 and 75 ms, and only the third reaches 60. The 45 steps end at tick 135,
  // so the remaining ticks check that a counter at rest reports no more movement.
  for (int tick = 0; tick < 1000; ++tick) {
    clock.AdvanceMs(25.0);
    if (AdvanceWheels(state)) ++steps;
    if (steps > 0) {
      EXPECT_EQ(WheelsAtTargets(state), steps == 45) << "tick " << tick;
    }
  }
  EXPECT_EQ(steps, 45);  // the 9 is furthest: 9 digits at 0.2 per step
  const double digits[] = {1, 2, 3, 5, 6, 9};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(state.wheels[i]->position, digits[i], 1e-9);

  clock.AdvanceMs(60.0);
  // The result says whether a wheel moved, not whether a step was due.
  EXPECT_FALSE(AdvanceWheels(state));
  EXPECT_EQ(state.lastTick, clock.Now());  // a due step at rest still takes a reading
}

// The desktop's animation setting for one test; the process's own comes back afterwards.
class AnimationSetting {
 public:
  explicit AnimationSetting(bool animate) {
    SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, &before_, 0);
    Set(animate);
  }
  ~AnimationSetting() { Set(before_ != FALSE); }
  static void Set(bool animate) {
    // This action takes the flag itself in the pointer argument, not the address of a variable.
    SystemParametersInfo(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<PVOID>(animate), 0);
  }

 private:
  BOOL before_ = TRUE;
};

TEST_F(AdvanceWheelsTest, WithoutAnimationOneStepPerValuePlacesEveryWheel) {
  const AnimationSetting off(false);
  state.style = 1;  // two decimals: 12356.89 shows 2356.89
  state.BuildWheels();
  struct Case {
    double value;
    double digits[6];
  };
  // From rest, and from the middle of a roll that the setting cut short.
  const Case cases[] = {{12356.89, {2, 3, 5, 6, 8, 9}}, {0.0, {0, 0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    state.value = c.value;
    int steps = 0;
    // Forty ticks make 13 steps due, yet only the first moves anything.
    for (int tick = 0; tick < 40; ++tick) {
      clock.AdvanceMs(25.0);
      if (AdvanceWheels(state)) ++steps;
    }
    EXPECT_EQ(steps, 1);
    for (int i = 0; i < 6; ++i) {
      // Exact equality holds because the wheels are placed on their digits, not brought there by
      // adding 0.2.
      EXPECT_EQ(state.wheels[i]->position, c.digits[i]);
      EXPECT_EQ(state.wheels[i]->target, c.digits[i]);
    }
    // The next value starts rolling under the setting of the moment, mid-way for the last case.
    AnimationSetting::Set(true);
    state.value = 11.11;
    clock.AdvanceMs(60.0);
    EXPECT_TRUE(AdvanceWheels(state));
    // 11.11 puts a 1 on the last wheel: from 9 it rolls on to 9.2 on its way through 0, and from 0
    // it goes to 0.2.
    EXPECT_DOUBLE_EQ(state.wheels[5]->position, c.digits[5] + 0.2);
    AnimationSetting::Set(false);
  }
}

TEST(SystemParametersInfo, ClientAreaAnimationReadsWhatWasSet) {
  const AnimationSetting restore(true);
  // Starts as the opposite of the expected answer, so a call that reports success without writing
  // the setting is caught.
  BOOL animate = FALSE;
  EXPECT_TRUE(SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0));
  EXPECT_TRUE(animate);
  AnimationSetting::Set(false);
  EXPECT_TRUE(SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0));
  EXPECT_FALSE(animate);
  // A missing output pointer and an action that is not supported are both reported by the return
  // value.
  EXPECT_FALSE(SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfo(0x1041, 0, &animate, 0));
}

}  // namespace
