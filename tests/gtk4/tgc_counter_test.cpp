// TgcCounter on a real display: its properties and what it refuses, the rested signal, the
// timer that runs only while mapped, the desktop's animation setting, and its natural size.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "counter/wheel_animation.h"
#include "gtk4/counter_widget_testing.h"
#include "gtk4/tgc_counter.h"

namespace {

// Counts the warnings and criticals of our library and of GObject instead of printing them.
struct WarningCounter {
  WarningCounter() {
    for (const char* domain : {"Tgc", "GLib-GObject"}) {
      handlers.push_back({domain, g_log_set_handler(domain,
                                                    static_cast<GLogLevelFlags>(
                                                        G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                                                    Count, &count)});
    }
  }
  ~WarningCounter() {
    for (const auto& [domain, id] : handlers) g_log_remove_handler(domain, id);
  }
  static void Count(const gchar*, GLogLevelFlags, const gchar*, gpointer data) {
    ++*static_cast<int*>(data);
  }
  int count = 0;
  std::vector<std::pair<const char*, guint>> handlers;
};

// Runs the main loop, which a heartbeat keeps turning even with no counter ticking, until
// `done` holds or 30 s have passed; false in the second case.
template <typename Done>
bool RunUntil(Done done) {
  const guint heartbeat = g_timeout_add(
      10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  const gint64 deadline = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(heartbeat);
  return done();
}

// Lets the main loop run through `count` intervals of the counter's 25 ms tick.
void RunTicks(int count) {
  int fired = 0;
  const guint timer = g_timeout_add(
      25, [](gpointer data) -> gboolean { return ++*static_cast<int*>(data), G_SOURCE_CONTINUE; },
      &fired);
  while (fired < count) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(timer);
}

std::vector<double> Positions(TgcCounter* counter) {
  std::vector<double> positions;
  for (const auto& wheel : TgcCounterStateForTesting(counter).wheels) {
    positions.push_back(wheel->position);
  }
  return positions;
}

std::vector<double> Targets(TgcCounter* counter) {
  const std::vector<std::int32_t> targets = ComputeTargets(TgcCounterStateForTesting(counter));
  return {targets.begin(), targets.end()};
}

class TgcCounterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check()) << "no display"; }

  void SetUp() override { SetAnimations(true); }

  void TearDown() override {
    if (window != nullptr) gtk_window_destroy(window);
    SetAnimations(true);
  }

  static void SetAnimations(bool enabled) {
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", enabled, nullptr);
  }

  // Shows `widget` in a window of its own and waits until it is mapped.
  TgcCounter* Show(GtkWidget* widget) {
    window = GTK_WINDOW(gtk_window_new());
    gtk_window_set_child(window, widget);
    gtk_window_present(window);
    EXPECT_TRUE(RunUntil([widget] { return gtk_widget_get_mapped(widget); }));
    return TGC_COUNTER(widget);
  }

  // Connects a counter of `rested` signals.
  int* CountRested(TgcCounter* counter) {
    g_signal_connect(counter, "rested", G_CALLBACK(+[](TgcCounter*, int* count) { ++*count; }),
                     &rested);
    return &rested;
  }

  GtkWindow* window = nullptr;
  int rested = 0;
};

TEST_F(TgcCounterTest, ConstructionPropertiesAreReadBackAndOutOfRangeOnesAreRefused) {
  struct Case {
    const char* name;
    int style, digits, decimals;
    int wantStyle, wantDigits, wantDecimals;
    bool warns;
  };
  const Case cases[] = {
      {"in range", 0, 8, 3, 0, 8, 3, false},
      {"style 1 has two decimal wheels", 1, 6, 0, 1, 6, 2, false},
      {"style 1 on one wheel", 1, 1, 0, 1, 1, 1, false},
      {"style 7 refused, default kept", 7, 6, 1, 2, 6, 1, true},
      {"style -1 refused", -1, 6, 1, 2, 6, 1, true},
      {"no wheels refused", 0, 0, 0, 0, 6, 0, true},
      {"too many wheels refused", 0, 65, 1, 0, 6, 1, true},
      {"more decimals than wheels clamped", 0, 4, 7, 0, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarningCounter warnings;
    GtkWidget* widget =
        GTK_WIDGET(g_object_ref_sink(g_object_new(TGC_TYPE_COUNTER, "style", c.style, "digit-count",
                                                  c.digits, "decimal-count", c.decimals, nullptr)));
    TgcCounter* counter = TGC_COUNTER(widget);
    EXPECT_EQ(tgc_counter_get_style(counter), c.wantStyle);
    EXPECT_EQ(tgc_counter_get_digit_count(counter), c.wantDigits);
    EXPECT_EQ(tgc_counter_get_decimal_count(counter), c.wantDecimals);
    EXPECT_EQ(TgcCounterStateForTesting(counter).wheels.size(),
              static_cast<std::size_t>(c.wantDigits));
    EXPECT_EQ(warnings.count > 0, c.warns);
    g_object_unref(widget);
  }
}

TEST_F(TgcCounterTest, ValueAndStepTakeFiniteNumbersAndRefuseTheRestWithAWarning) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* property;
    double set;
    double want;  // what reads back; the default where refused
    bool warns;
  };
  const Case cases[] = {
      {"value", 12356.89, 12356.89, false},
      {"value", -3.5, -3.5, false},
      {"value", 1e300, 1e300, false},
      {"value", kNaN, 0.0, true},
      {"value", kInf, 0.0, true},
      {"value", -kInf, 0.0, true},
      {"step", 1.5, 1.5, false},
      {"step", 0.0, 0.2, true},
      {"step", -1.0, 0.2, true},
      {"step", kNaN, 0.2, true},
      {"step", kInf, 0.2, true},
  };
  for (const Case& c : cases) {
    for (const bool throughSetter : {false, true}) {
      SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.set) +
                   (throughSetter ? " by setter" : " by g_object_set"));
      GtkWidget* widget = GTK_WIDGET(g_object_ref_sink(tgc_counter_new(0)));
      TgcCounter* counter = TGC_COUNTER(widget);
      int notified = 0;
      g_signal_connect(widget, (std::string("notify::") + c.property).c_str(),
                       G_CALLBACK(+[](GObject*, GParamSpec*, int* count) { ++*count; }), &notified);
      const bool isValue = std::string(c.property) == "value";
      {
        WarningCounter warnings;
        if (!throughSetter) {
          g_object_set(widget, c.property, c.set, nullptr);
        } else if (isValue) {
          tgc_counter_set_value(counter, c.set);
        } else {
          tgc_counter_set_step(counter, c.set);
        }
        EXPECT_EQ(warnings.count > 0, c.warns);
      }
      double readBack = 0.0;
      g_object_get(widget, c.property, &readBack, nullptr);
      EXPECT_EQ(readBack, c.want);
      EXPECT_EQ(isValue ? tgc_counter_get_value(counter) : tgc_counter_get_step(counter), c.want);
      EXPECT_EQ(notified, c.warns ? 0 : 1);
      g_object_unref(widget);
    }
  }
}

TEST_F(TgcCounterTest, RestedIsEmittedOnceEachTimeTheWheelsComeToRest) {
  TgcCounter* counter = Show(tgc_counter_new(2));
  const int* count = CountRested(counter);
  tgc_counter_set_step(counter, 3.0);

  tgc_counter_set_value(counter, 12356.89);
  ASSERT_TRUE(RunUntil([count] { return *count == 1; }));
  EXPECT_EQ(Positions(counter), Targets(counter));
  RunTicks(10);
  EXPECT_EQ(*count, 1);

  // The same value again is no new value; one whose digits are the same rests at once.
  tgc_counter_set_value(counter, 12356.89);
  RunTicks(10);
  EXPECT_EQ(*count, 1);
  tgc_counter_set_value(counter, 12356.9);
  ASSERT_TRUE(RunUntil([count] { return *count == 2; }));
  RunTicks(10);
  EXPECT_EQ(*count, 2);

  // A new value while the wheels roll: one rest, at the last value.
  tgc_counter_set_step(counter, 0.2);
  tgc_counter_set_value(counter, 5.0);
  RunTicks(6);
  tgc_counter_set_value(counter, 777.7);
  ASSERT_TRUE(RunUntil([count] { return *count == 3; }));
  EXPECT_EQ(Positions(counter), Targets(counter));
  RunTicks(10);
  EXPECT_EQ(*count, 3);
}

TEST_F(TgcCounterTest, TheTimerRunsOnlyWhileMappedAndTheWheelsWaitMeanwhile) {
  TgcCounter* counter = Show(tgc_counter_new(0));
  const int* count = CountRested(counter);
  EXPECT_TRUE(TgcCounterTimerRunning(counter));

  gtk_widget_set_visible(GTK_WIDGET(window), FALSE);
  ASSERT_TRUE(RunUntil([counter] { return !gtk_widget_get_mapped(GTK_WIDGET(counter)); }));
  EXPECT_FALSE(TgcCounterTimerRunning(counter));
  const std::vector<double> before = Positions(counter);
  tgc_counter_set_value(counter, 4321.0);
  RunTicks(10);
  EXPECT_EQ(Positions(counter), before);
  EXPECT_EQ(*count, 0);

  gtk_window_present(window);
  ASSERT_TRUE(RunUntil([counter] { return gtk_widget_get_mapped(GTK_WIDGET(counter)); }));
  EXPECT_TRUE(TgcCounterTimerRunning(counter));
  tgc_counter_set_step(counter, 5.0);
  ASSERT_TRUE(RunUntil([count] { return *count == 1; }));
  EXPECT_EQ(Positions(counter), Targets(counter));
}

TEST_F(TgcCounterTest, WithAnimationsOffANewValueShowsInOneStepAndWithThemOnItRolls) {
  for (const bool animations : {false, true}) {
    SCOPED_TRACE(animations ? "animations on" : "animations off");
    SetAnimations(animations);
    TgcCounter* counter = Show(tgc_counter_new(1));
    const int* count = CountRested(counter);
    rested = 0;
    const std::vector<double> start = Positions(counter);
    tgc_counter_set_value(counter, 9876.54);
    std::vector<std::vector<double>> seen;
    ASSERT_TRUE(RunUntil([&] {
      const std::vector<double> now = Positions(counter);
      if (seen.empty() || seen.back() != now) seen.push_back(now);
      return *count == 1;
    }));
    EXPECT_EQ(seen.front(), start);
    EXPECT_EQ(seen.back(), Targets(counter));
    if (animations) {
      EXPECT_GT(seen.size(), 2u);
    } else {
      EXPECT_EQ(seen.size(), 2u);
    }
    gtk_window_destroy(window);
    window = nullptr;
  }
}

TEST_F(TgcCounterTest, TheNaturalSizeIs54By52PixelsPerWheel) {
  for (const int digits : {1, 6, 8}) {
    SCOPED_TRACE(digits);
    GtkWidget* widget = GTK_WIDGET(g_object_ref_sink(
        g_object_new(TGC_TYPE_COUNTER, "digit-count", digits, "decimal-count", 0, nullptr)));
    int minimum = 0, natural = 0;
    gtk_widget_measure(widget, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr,
                       nullptr);
    EXPECT_EQ(natural, 54 * digits);
    EXPECT_LE(minimum, natural);
    gtk_widget_measure(widget, GTK_ORIENTATION_VERTICAL, -1, &minimum, &natural, nullptr, nullptr);
    EXPECT_EQ(natural, 52);
    g_object_unref(widget);
  }
}

}  // namespace
