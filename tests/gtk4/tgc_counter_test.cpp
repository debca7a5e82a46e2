// TgcCounter on a real display: its properties and what it refuses, its style names, the rested
// signal, the tick callback that runs only while wheels roll on a mapped counter and the steps it
// takes, the desktop's animation setting, its natural size, and the theme's background and
// disabled look around and on its face.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "counter/counter_face.h"
#include "counter/number_format.h"
#include "counter/wheel_animation.h"
#include "gtk4/counter_widget_testing.h"
#include "gtk4/tgc_counter.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_startup.h"
#include "platform/win/device_context.h"
#include "platform/win/perf_counter.h"
#include "platform/win/system.h"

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
  bool held = false;
  while (!(held = done()) && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(heartbeat);
  return held;
}

// Lets the main loop run for `milliseconds`, whatever else wakes it or not.
void RunFor(guint milliseconds) {
  bool over = false;
  g_timeout_add(
      milliseconds,
      [](gpointer data) -> gboolean {
        *static_cast<bool*>(data) = true;
        return G_SOURCE_REMOVE;
      },
      &over);
  while (!over) g_main_context_iteration(nullptr, TRUE);
}

// Counts the frames of a widget's frame clock: the update phase, in which tick callbacks run,
// and the paint phase, which every drawn frame goes through.
class FrameCounter {
 public:
  explicit FrameCounter(GtkWidget* widget) : clock_(gtk_widget_get_frame_clock(widget)) {
    const GCallback count = G_CALLBACK(+[](GdkFrameClock*, int* frames) { ++*frames; });
    updateId_ = g_signal_connect(clock_, "update", count, &updates);
    paintId_ = g_signal_connect(clock_, "paint", count, &paints);
  }
  ~FrameCounter() {
    g_signal_handler_disconnect(clock_, updateId_);
    g_signal_handler_disconnect(clock_, paintId_);
  }
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;

  int updates = 0;
  int paints = 0;

 private:
  GdkFrameClock* clock_;
  gulong updateId_;
  gulong paintId_;
};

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

// A pixel as 0xRRGGBB, opaque.
using Rgb = std::uint32_t;

Rgb ToRgb(const GdkRGBA& color) {
  auto byte = [](float c) { return static_cast<Rgb>(std::lround(c * 255.0f)); };
  return byte(color.red) << 16 | byte(color.green) << 8 | byte(color.blue);
}

// Whether every channel of two pixels is within `tolerance`.
bool Near(Rgb a, Rgb b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) >
        tolerance) {
      return false;
    }
  }
  return true;
}

// What a window last showed, drawn by GTK's cairo renderer from the render nodes of its last
// frame.
class Rendering {
 public:
  explicit Rendering(GtkWidget* window)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, gtk_widget_get_width(window),
                                            gtk_widget_get_height(window)),
                 cairo_surface_destroy) {
    GdkPaintable* paintable = gtk_widget_paintable_new(window);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, gtk_widget_get_width(window),
                           gtk_widget_get_height(window));
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    cairo_t* cairo = cairo_create(surface_.get());
    if (node != nullptr) gsk_render_node_draw(node, cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(surface_.get());
    if (node != nullptr) gsk_render_node_unref(node);
    g_object_unref(paintable);
  }

  Rgb At(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               y * cairo_image_surface_get_stride(surface_.get());
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }

 private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

// A face as the painter paints it on its own, the system's button face colour (what lies behind
// a face) set to `background` while it does.
class FaceImage {
 public:
  FaceImage(CounterState& state, int width, int height, Rgb background)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                 cairo_surface_destroy) {
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    const int index = COLOR_BTNFACE;
    const COLORREF saved = win::GetSysColor(index);
    const COLORREF color =
        (background >> 16 & 0xFF) | (background & 0xFF00) | (background & 0xFF) << 16;
    win::SetSysColors(1, &index, &color);
    cairo_t* cairo = cairo_create(surface_.get());
    DeviceContext dc{cairo};
    Gdiplus::Graphics graphics;
    graphics.SetStatus(Gdiplus::GdipCreateFromHDC(&dc, &graphics.handle));
    graphics.SetStatus(
        Gdiplus::GdipSetSmoothingMode(graphics.handle, Gdiplus::SmoothingModeDefault));
    DrawCounterFace(
        Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), state,
        &graphics);
    Gdiplus::GdipDeleteGraphics(graphics.handle);
    graphics.handle = nullptr;
    cairo_destroy(cairo);
    cairo_surface_flush(surface_.get());
    win::SetSysColors(1, &index, &saved);
    Gdiplus::GdiplusShutdown(token);
  }

  Rgb At(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               y * cairo_image_surface_get_stride(surface_.get());
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }

 private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

class TgcCounterTest : public ::testing::Test {
 protected:
  // The theme tests choose their theme through the settings, which GTK_THEME would override.
  static void SetUpTestSuite() { g_unsetenv("GTK_THEME"); }

  // In each test, so that a display that cannot be opened fails the test: a failure in
  // SetUpTestSuite would only skip it.
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check()) << "no display";
    SetAnimations(true);
  }

  void TearDown() override {
    if (window != nullptr) gtk_window_destroy(window);
    SetAnimations(true);
    SetTheme("Adwaita", false);
  }

  static void SetAnimations(bool enabled) {
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", enabled, nullptr);
  }

  static void SetTheme(const char* name, bool dark) {
    g_object_set(gtk_settings_get_default(), "gtk-theme-name", name,
                 "gtk-application-prefer-dark-theme", dark, nullptr);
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

  // Shows a style 2 counter with a margin of window background around it, at rest at `value`.
  TgcCounter* ShowRounded(double value) {
    GtkWidget* widget = tgc_counter_new(TGC_COUNTER_STYLE_ROUNDED);
    gtk_widget_set_margin_start(widget, kMargin);
    gtk_widget_set_margin_end(widget, kMargin);
    gtk_widget_set_margin_top(widget, kMargin);
    gtk_widget_set_margin_bottom(widget, kMargin);
    TgcCounter* counter = Show(widget);
    rested = 0;
    const int* count = CountRested(counter);
    tgc_counter_set_step(counter, 5.0);
    tgc_counter_set_value(counter, value);
    EXPECT_TRUE(RunUntil([count] { return *count == 1; }));
    // The last step's frame.
    RunFor(100);
    return counter;
  }

  // Waits for the next frame the counter is painted in, and one more for the window to settle.
  static void WaitForFrame(TgcCounter* counter) {
    FrameCounter frames(GTK_WIDGET(counter));
    EXPECT_TRUE(RunUntil([&frames] { return frames.paints > 0; }));
    RunFor(100);
  }

  // Where `widget`'s top left pixel lies in the window.
  std::pair<int, int> Origin(GtkWidget* widget) const {
    const graphene_point_t zero{};
    graphene_point_t origin = zero;
    EXPECT_TRUE(gtk_widget_compute_point(widget, GTK_WIDGET(window), &zero, &origin));
    return {static_cast<int>(origin.x), static_cast<int>(origin.y)};
  }

  // The pixels just outside the four rounded corners of the counter's face, and one in the
  // margin beside it, where the window's own background shows.
  struct Surroundings {
    std::vector<Rgb> corners;
    Rgb beside;
  };
  Surroundings Around(TgcCounter* counter) {
    GtkWidget* widget = GTK_WIDGET(counter);
    const auto [left, top] = Origin(widget);
    const int right = left + gtk_widget_get_width(widget) - 1;
    const int bottom = top + gtk_widget_get_height(widget) - 1;
    const Rendering shown(GTK_WIDGET(window));
    return {{shown.At(left, top), shown.At(right, top), shown.At(left, bottom),
             shown.At(right, bottom)},
            shown.At(left - kMargin / 2, (top + bottom) / 2)};
  }

  static constexpr int kMargin = 12;
  GtkWindow* window = nullptr;
  int rested = 0;
};

// The themes GTK 4 has built in, and their dark variants.
struct Theme {
  const char* name;
  bool dark;
};
constexpr Theme kThemes[] = {
    {"Adwaita", false}, {"Adwaita", true}, {"HighContrast", false}, {"HighContrast", true}};

// Whether `color` is a dark theme's background rather than a light one's.
bool Dark(Rgb color) { return (color >> 16 & 0xFF) < 0x80 && (color & 0xFF) < 0x80; }

TEST_F(TgcCounterTest, ConstructionPropertiesAreReadBackAndOutOfRangeOnesAreRefused) {
  struct Case {
    const char* name;
    int style, digits;
    std::optional<int> decimals;  // not given when empty
    int wantStyle, wantDigits, wantDecimals;
    bool warns;
  };
  const Case cases[] = {
      {"in range", 0, 8, 3, 0, 8, 3, false},
      {"style 1 has two decimal wheels", 1, 6, std::nullopt, 1, 6, 2, false},
      {"style 1 asked for its two", 1, 6, 2, 1, 6, 2, false},
      {"style 1 asked for none", 1, 6, 0, 1, 6, 2, true},
      {"style 1 asked for three", 1, 6, 3, 1, 6, 2, true},
      {"style 1 asked for more than its wheels", 1, 6, 7, 1, 6, 2, true},
      {"style 1 on one wheel", 1, 1, std::nullopt, 1, 1, 1, false},
      {"style 1 on one wheel asked for its one", 1, 1, 1, 1, 1, 1, false},
      {"style 1 on one wheel asked for two", 1, 1, 2, 1, 1, 1, true},
      {"style 7 refused, default kept", 7, 6, 1, 2, 6, 1, true},
      {"style -1 refused", -1, 6, 1, 2, 6, 1, true},
      {"no wheels refused", 0, 0, 0, 0, 6, 0, true},
      {"too many wheels refused", 0, 65, 1, 0, 6, 1, true},
      {"more decimals than wheels clamped", 0, 4, 7, 0, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarningCounter warnings;
    gpointer object = c.decimals ? g_object_new(TGC_TYPE_COUNTER, "style", c.style, "digit-count",
                                                c.digits, "decimal-count", *c.decimals, nullptr)
                                 : g_object_new(TGC_TYPE_COUNTER, "style", c.style, "digit-count",
                                                c.digits, nullptr);
    GtkWidget* widget = GTK_WIDGET(g_object_ref_sink(object));
    TgcCounter* counter = TGC_COUNTER(widget);
    EXPECT_EQ(tgc_counter_get_style(counter), c.wantStyle);
    EXPECT_EQ(tgc_counter_get_digit_count(counter), c.wantDigits);
    EXPECT_EQ(tgc_counter_get_decimal_count(counter), c.wantDecimals);
    EXPECT_EQ(TgcCounterStateForTesting(counter).wheels.size(),
              static_cast<std::size_t>(c.wantDigits));
    EXPECT_EQ(warnings.count, c.warns ? 1 : 0);
    g_object_unref(widget);
  }
}

TEST_F(TgcCounterTest, EachStyleHasAnEnumValueWhoseNickNamesTheLookItDraws) {
  struct Case {
    const char* nick;
    TgcCounterStyle style;
    int faceStyle;  // the row of the face's style table the counter draws with
    int decimals;   // what tgc_counter_new gives
  };
  const Case cases[] = {
      {"separated", TGC_COUNTER_STYLE_SEPARATED, 0, 1},
      {"red-decimals", TGC_COUNTER_STYLE_RED_DECIMALS, 1, 2},
      {"rounded", TGC_COUNTER_STYLE_ROUNDED, 2, 1},
  };
  gpointer counterClass = g_type_class_ref(TGC_TYPE_COUNTER);
  GParamSpec* pspec = g_object_class_find_property(G_OBJECT_CLASS(counterClass), "style");
  g_type_class_unref(counterClass);
  ASSERT_NE(pspec, nullptr);
  EXPECT_EQ(G_PARAM_SPEC_VALUE_TYPE(pspec), TGC_TYPE_COUNTER_STYLE);
  GEnumClass* styles = G_ENUM_CLASS(g_type_class_ref(TGC_TYPE_COUNTER_STYLE));
  EXPECT_EQ(styles->n_values, std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nick);
    const GEnumValue* named = g_enum_get_value_by_nick(styles, c.nick);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->value, c.style);
    GtkWidget* widget = GTK_WIDGET(g_object_ref_sink(tgc_counter_new(c.style)));
    TgcCounter* counter = TGC_COUNTER(widget);
    EXPECT_EQ(tgc_counter_get_style(counter), c.style);
    TgcCounterStyle readBack = TGC_COUNTER_STYLE_ROUNDED;
    g_object_get(widget, "style", &readBack, nullptr);
    EXPECT_EQ(readBack, c.style);
    EXPECT_EQ(TgcCounterStateForTesting(counter).style, c.faceStyle);
    EXPECT_EQ(tgc_counter_get_decimal_count(counter), c.decimals);
    g_object_unref(widget);
  }
  g_type_class_unref(styles);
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
      {"step", 0.001, 0.001, false},
      {"step", 1e300, 1e300, false},
      {"step", 0.00099, 0.2, true},
      {"step", 1e-300, 0.2, true},
      {"step", 0.0, 0.2, true},
      {"step", -1.0, 0.2, true},
      {"step", kNaN, 0.2, true},
      {"step", kInf, 0.2, true},
  };
  for (const Case& c : cases) {
    for (const bool throughSetter : {false, true}) {
      SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.set) +
                   (throughSetter ? " by setter" : " by g_object_set"));
      GtkWidget* widget =
          GTK_WIDGET(g_object_ref_sink(tgc_counter_new(TGC_COUNTER_STYLE_SEPARATED)));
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
  TgcCounter* counter = Show(tgc_counter_new(TGC_COUNTER_STYLE_ROUNDED));
  const int* count = CountRested(counter);
  tgc_counter_set_step(counter, 3.0);

  tgc_counter_set_value(counter, 12356.89);
  ASSERT_TRUE(RunUntil([count] { return *count == 1; }));
  EXPECT_EQ(Positions(counter), Targets(counter));
  RunFor(250);
  EXPECT_EQ(*count, 1);

  // The same value again is no new value; one whose digits are the same rests at once.
  tgc_counter_set_value(counter, 12356.89);
  RunFor(250);
  EXPECT_EQ(*count, 1);
  tgc_counter_set_value(counter, 12356.9);
  ASSERT_TRUE(RunUntil([count] { return *count == 2; }));
  RunFor(250);
  EXPECT_EQ(*count, 2);

  // A new value while the wheels roll: one rest, at the last value.
  tgc_counter_set_step(counter, 0.2);
  tgc_counter_set_value(counter, 5.0);
  RunFor(150);
  tgc_counter_set_value(counter, 777.7);
  ASSERT_TRUE(RunUntil([count] { return *count == 3; }));
  EXPECT_EQ(Positions(counter), Targets(counter));
  RunFor(250);
  EXPECT_EQ(*count, 3);
}

TEST_F(TgcCounterTest, TheFrameClockRunsOnlyWhileWheelsRollOnAMappedCounter) {
  TgcCounter* counter = Show(tgc_counter_new(TGC_COUNTER_STYLE_SEPARATED));
  GtkWidget* widget = GTK_WIDGET(counter);
  const int* count = CountRested(counter);
  // At rest the counter has no tick callback, and the window settles: 300 ms pass with no frame
  // asked for or painted. The window's own last frames may come first, on a busy machine later
  // than any fixed wait; a tick callback left behind would ask for frames without end.
  const auto expectIdle = [counter, widget](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(TgcCounterTicking(counter));
    EXPECT_TRUE(RunUntil([widget] {
      FrameCounter frames(widget);
      RunFor(300);
      return frames.updates == 0 && frames.paints == 0;
    }));
  };
  expectIdle("at rest since shown");

  tgc_counter_set_value(counter, 21.0);
  EXPECT_TRUE(TgcCounterTicking(counter));
  {
    FrameCounter frames(widget);
    ASSERT_TRUE(RunUntil([count] { return *count == 1; }));
    EXPECT_GT(frames.updates, 0);
  }
  expectIdle("at rest after rolling");

  // Hidden part-way, the wheels wait where they stand, with nothing running, even for a value
  // that arrives meanwhile; shown again, they start from there.
  tgc_counter_set_value(counter, 4321.0);
  ASSERT_TRUE(RunUntil([counter] { return Positions(counter)[2] > 0.0; }));
  gtk_widget_set_visible(GTK_WIDGET(window), FALSE);
  ASSERT_TRUE(RunUntil([widget] { return !gtk_widget_get_mapped(widget); }));
  EXPECT_FALSE(TgcCounterTicking(counter));
  const std::vector<double> hidden = Positions(counter);
  tgc_counter_set_value(counter, 98765.4);
  EXPECT_FALSE(TgcCounterTicking(counter));
  {
    FrameCounter frames(widget);
    RunFor(300);
    EXPECT_EQ(frames.updates, 0);
  }
  EXPECT_EQ(Positions(counter), hidden);
  EXPECT_EQ(*count, 1);

  std::vector<double> atMap;
  g_signal_connect(widget, "map", G_CALLBACK(+[](GtkWidget* mapped, std::vector<double>* seen) {
                     *seen = Positions(TGC_COUNTER(mapped));
                   }),
                   &atMap);
  gtk_window_present(window);
  ASSERT_TRUE(RunUntil([widget] { return gtk_widget_get_mapped(widget); }));
  EXPECT_EQ(atMap, hidden);
  EXPECT_TRUE(TgcCounterTicking(counter));
  tgc_counter_set_step(counter, 5.0);
  ASSERT_TRUE(RunUntil([count] { return *count == 2; }));
  EXPECT_EQ(Positions(counter), Targets(counter));
  EXPECT_FALSE(TgcCounterTicking(counter));
}

TEST_F(TgcCounterTest, TheFirstFrameAfter60MsOfTheCounterClockTakesOneStep) {
  // The counter's clock stands still but where the test moves it; the frames run in real time.
  win::ManualClock clock;
  TgcCounter* counter = Show(tgc_counter_new(TGC_COUNTER_STYLE_SEPARATED));
  const int* count = CountRested(counter);
  tgc_counter_set_step(counter, 1.0);
  // The fifth wheel, the units, rolls from 0 to 5, one digit a step.
  tgc_counter_set_value(counter, 5.0);
  struct Case {
    double advanceMs;
    double wantUnits;
    bool wantTicking;
  };
  const Case cases[] = {
      {0.0, 0.0, true},                         // the clock as at the counter's making: no step due
      {59.9, 0.0, true},                        // almost due
      {0.1, 1.0, true},                         // due
      {30.0, 1.0, true},                        // half an interval since that step
      {30.0, 2.0, true},                        // a whole one
      {1000.0, 3.0, true},                      // a long wait is still one step
      {60.0, 4.0, true},   {60.0, 5.0, false},  // arrived: rested, and the callback is gone
      {60.0, 5.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "after " << clock.Now() / 1e6 << " + " << c.advanceMs << " ms");
    clock.AdvanceMs(c.advanceMs);
    // Several frames, so that any step that is not yet due had its chance to be taken.
    FrameCounter frames(GTK_WIDGET(counter));
    ASSERT_TRUE(RunUntil([&] { return frames.updates >= 3 || !TgcCounterTicking(counter); }));
    EXPECT_EQ(Positions(counter)[4], c.wantUnits);
    EXPECT_EQ(TgcCounterTicking(counter), c.wantTicking);
    EXPECT_EQ(*count, c.wantTicking ? 0 : 1);
  }
}

TEST_F(TgcCounterTest, WithAnimationsOffANewValueShowsInOneStepAndWithThemOnItRolls) {
  for (const bool animations : {false, true}) {
    SCOPED_TRACE(animations ? "animations on" : "animations off");
    SetAnimations(animations);
    TgcCounter* counter = Show(tgc_counter_new(TGC_COUNTER_STYLE_RED_DECIMALS));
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

TEST_F(TgcCounterTest, AroundTheRoundedCornersTheWindowBackgroundOfEachThemeShows) {
  for (const Theme& theme : kThemes) {
    SCOPED_TRACE(std::string(theme.name) + (theme.dark ? " dark" : ""));
    SetTheme(theme.name, theme.dark);
    TgcCounter* counter = ShowRounded(12356.89);
    const Surroundings around = Around(counter);
    EXPECT_EQ(Dark(around.beside), theme.dark);
    // GTK's themes name their window background theme_bg_color.
    GdkRGBA named{};
    ASSERT_TRUE(gtk_style_context_lookup_color(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                               "theme_bg_color", &named));
    EXPECT_EQ(around.beside, ToRgb(named));
    for (const Rgb corner : around.corners) EXPECT_EQ(corner, around.beside);
    gtk_window_destroy(window);
    window = nullptr;
  }
}

TEST_F(TgcCounterTest, ACounterAtRestFollowsAChangeOfThemeAtTheNextFrame) {
  TgcCounter* counter = ShowRounded(12356.89);
  Rgb before = Around(counter).beside;
  ASSERT_FALSE(Dark(before));
  for (const Theme& theme : {kThemes[1], kThemes[2], kThemes[3], kThemes[0]}) {
    SCOPED_TRACE(std::string(theme.name) + (theme.dark ? " dark" : ""));
    SetTheme(theme.name, theme.dark);
    WaitForFrame(counter);
    const Surroundings around = Around(counter);
    EXPECT_NE(around.beside, before);
    for (const Rgb corner : around.corners) EXPECT_EQ(corner, around.beside);
    EXPECT_FALSE(TgcCounterTicking(counter));
    before = around.beside;
  }
}

TEST_F(TgcCounterTest, ADisabledCounterShowsAtHalfOpacityOverTheWindowAsGtkDimsPictures) {
  TgcCounter* counter = ShowRounded(12356.89);
  GtkWidget* widget = GTK_WIDGET(counter);
  const auto [left, top] = Origin(widget);
  // The middle of the frame's left and top sides, whose greys stand apart from the background.
  const std::pair<int, int> probes[] = {
      {left + 2, top + gtk_widget_get_height(widget) / 2},
      {left + gtk_widget_get_width(widget) / 2, top + 2},
  };
  const Rgb background = Around(counter).beside;
  std::vector<Rgb> enabled;
  for (const auto& [x, y] : probes) enabled.push_back(Rendering(GTK_WIDGET(window)).At(x, y));

  gtk_widget_set_sensitive(widget, FALSE);
  WaitForFrame(counter);
  for (std::size_t i = 0; i < std::size(probes); ++i) {
    const auto& [x, y] = probes[i];
    SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
    EXPECT_FALSE(Near(enabled[i], background, 0x20));
    Rgb half = 0;
    for (int shift : {0, 8, 16}) {
      half |= ((enabled[i] >> shift & 0xFF) + (background >> shift & 0xFF)) / 2 << shift;
    }
    const Rgb disabled = Rendering(GTK_WIDGET(window)).At(x, y);
    EXPECT_TRUE(Near(disabled, half, 2)) << std::hex << disabled << " for " << half;
  }

  gtk_widget_set_sensitive(widget, TRUE);
  WaitForFrame(counter);
  for (std::size_t i = 0; i < std::size(probes); ++i) {
    EXPECT_EQ(Rendering(GTK_WIDGET(window)).At(probes[i].first, probes[i].second), enabled[i]);
  }
}

TEST_F(TgcCounterTest, TabReachesACounterWhichThenShowsAFocusRingOutsideItsFace) {
  TgcCounter* counter = ShowRounded(12356.89);
  GtkWidget* widget = GTK_WIDGET(counter);
  const auto [left, top] = Origin(widget);
  // In the margin, where the ring lies, two pixels off the face's left side.
  const int x = left - 2;
  const int y = top + gtk_widget_get_height(widget) / 2;
  const Rgb background = Around(counter).beside;
  ASSERT_EQ(Rendering(GTK_WIDGET(window)).At(x, y), background);

  ASSERT_TRUE(gtk_widget_child_focus(GTK_WIDGET(window), GTK_DIR_TAB_FORWARD));
  EXPECT_TRUE(gtk_widget_has_focus(widget));
  // GTK turns focus rings off again on pointer input, which on a display without a window manager
  // can reach the window after it is shown: ask for them until the window has one.
  auto ring = [&] { return !Near(Rendering(GTK_WIDGET(window)).At(x, y), background, 0x10); };
  EXPECT_TRUE(RunUntil([&] {
    gtk_window_set_focus_visible(window, TRUE);
    return ring();
  }));

  gtk_window_set_focus_visible(window, FALSE);
  EXPECT_TRUE(RunUntil([&] { return !ring(); }));
  EXPECT_EQ(Rendering(GTK_WIDGET(window)).At(x, y), background);
}

// Mid-roll, whatever step the frames have come to, the counter shows the face painter's picture
// of its wheels pixel for pixel, in each style, plain and with the number's cells, and with either
// kind of render node: the layers it keeps and paints again apart add up to the whole face.
TEST_F(TgcCounterTest, MidRollTheCounterShowsThePaintersFacePixelForPixel) {
  for (const char* renderer : {"cairo", ""}) {
    g_setenv("GSK_RENDERER", renderer, TRUE);
    for (const TgcCounterStyle style :
         {TGC_COUNTER_STYLE_SEPARATED, TGC_COUNTER_STYLE_RED_DECIMALS, TGC_COUNTER_STYLE_ROUNDED}) {
      for (const bool formatted : {false, true}) {
        SCOPED_TRACE(testing::Message() << "renderer '" << renderer << "', style " << style
                                        << (formatted ? ", formatted" : ""));
        GtkWidget* widget =
            GTK_WIDGET(g_object_new(TGC_TYPE_COUNTER, "style", style, "digit-count", 7, nullptr));
        if (formatted) {
          g_object_set(widget, "sign", TGC_COUNTER_SIGN_NEGATIVE, "grouping",
                       TGC_COUNTER_GROUPING_GAP, "leading-zeros", FALSE, "suffix", " km", nullptr);
        }
        // A height that puts the windows' edges between pixels.
        gtk_widget_set_size_request(widget, -1, 57);
        TgcCounter* counter = Show(widget);
        tgc_counter_set_step(counter, 0.3);
        tgc_counter_set_value(counter, formatted ? -876.54 : 9876.54);
        FrameCounter frames(widget);
        ASSERT_TRUE(RunUntil([&] {
          return frames.paints >= 4 && Positions(counter) != std::vector<double>(7, 0.0);
        }));

        const Rendering shown(GTK_WIDGET(window));
        const CounterState& state = TgcCounterStateForTesting(counter);
        CounterState painted;
        painted.style = state.style;
        painted.digitCount = state.digitCount;
        painted.decimalCount = state.decimalCount;
        painted.value = state.value;
        painted.format = state.format;
        painted.BuildWheels();
        for (std::size_t i = 0; i < state.wheels.size(); ++i) {
          painted.wheels[i]->position = state.wheels[i]->position;
        }
        const auto [left, top] = Origin(widget);
        const int width = gtk_widget_get_width(widget);
        const int height = gtk_widget_get_height(widget);
        GdkRGBA background{};
        ASSERT_TRUE(gtk_style_context_lookup_color(gtk_widget_get_style_context(widget),
                                                   "theme_bg_color", &background));
        const FaceImage expected(painted, width, height, ToRgb(background));
        int differing = 0;
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x)
            differing += shown.At(left + x, top + y) != expected.At(x, y);
        }
        EXPECT_EQ(differing, 0);
        gtk_window_destroy(window);
        window = nullptr;
      }
    }
  }
  g_unsetenv("GSK_RENDERER");
}

// A counter set rolling between two steps of another takes its steps with the other's from its
// first on, so that a window of many counters draws one frame per step.
TEST_F(TgcCounterTest, ACounterSetRollingBetweenStepsOfAnotherStepsWithIt) {
  // The counters' clock stands still but where the test moves it; the frames run in real time.
  win::ManualClock clock;
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  TgcCounter* counters[2];
  for (TgcCounter*& counter : counters) {
    counter = TGC_COUNTER(tgc_counter_new(TGC_COUNTER_STYLE_SEPARATED));
    tgc_counter_set_step(counter, 0.5);
    gtk_box_append(GTK_BOX(box), GTK_WIDGET(counter));
  }
  window = GTK_WINDOW(gtk_window_new());
  gtk_window_set_child(window, box);
  gtk_window_present(window);
  ASSERT_TRUE(RunUntil([box] { return gtk_widget_get_mapped(box); }));

  // Lets several frames pass, so that every step that is due has its chance to be taken, and
  // tells which counters' units wheels moved.
  auto moved = [&counters] {
    const double before[] = {Positions(counters[0])[4], Positions(counters[1])[4]};
    FrameCounter frames(GTK_WIDGET(counters[0]));
    EXPECT_TRUE(RunUntil([&] { return frames.updates >= 3; }));
    return std::pair(Positions(counters[0])[4] != before[0],
                     Positions(counters[1])[4] != before[1]);
  };
  clock.AdvanceMs(60.0);
  tgc_counter_set_value(counters[0], 4.0);
  EXPECT_EQ(moved(), std::pair(true, false));
  clock.AdvanceMs(25.0);
  tgc_counter_set_value(counters[1], 4.0);
  EXPECT_EQ(moved(), std::pair(false, false));
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE(step);
    clock.AdvanceMs(35.0);
    EXPECT_EQ(moved(), std::pair(true, true));
    clock.AdvanceMs(25.0);
    EXPECT_EQ(moved(), std::pair(false, false));
  }
}

}  // namespace

namespace {

TEST_F(TgcCounterTest, FormatPropertiesChangeTheFaceAtAnyTimeAndOverflowIsTold) {
  TgcCounter* counter = Show(tgc_counter_new(TGC_COUNTER_STYLE_SEPARATED));
  const int* rested = CountRested(counter);
  int overflowed = 0;
  g_signal_connect_swapped(counter, "overflowed", G_CALLBACK(+[](int* count) { ++*count; }),
                           &overflowed);
  // Only the counter's own properties: GTK notifies its widget properties (the scale factor, the
  // focus) whenever the window system gets round to it.
  int notified = 0;
  g_signal_connect(counter, "notify", G_CALLBACK(+[](GObject*, GParamSpec* property, int* count) {
                     if (property->owner_type == TGC_TYPE_COUNTER) ++*count;
                   }),
                   &notified);
  const CounterState& state = TgcCounterStateForTesting(counter);

  // Six wheels, one decimal: -5 takes its minus as a wheel until a sign cell shows it, and the
  // wheels roll to the magnitude.
  tgc_counter_set_value(counter, -5.0);
  ASSERT_TRUE(RunUntil([rested] { return *rested == 1; }));
  g_object_set(counter, "sign", TGC_COUNTER_SIGN_NEGATIVE, "decimal-mark", ",", "grouping",
               TGC_COUNTER_GROUPING_GAP, "prefix", "$", "suffix", " km", "leading-zeros", FALSE,
               nullptr);
  EXPECT_EQ(notified, 1 + 6);  // value, then each option once
  ASSERT_TRUE(RunUntil([rested] { return *rested == 2; }));
  EXPECT_EQ(Positions(counter), Targets(counter));
  EXPECT_EQ(SpokenText(state, CurrentLocaleMarks()), "−$5,0 km");
  EXPECT_EQ(state.format, (NumberFormat{SignMode::kNegative, ",", kThinGap, "$", " km", true}));

  TgcCounterSign sign{};
  char* mark = nullptr;
  TgcCounterGrouping grouping{};
  char* prefix = nullptr;
  char* suffix = nullptr;
  gboolean zeros = TRUE;
  g_object_get(counter, "sign", &sign, "decimal-mark", &mark, "grouping", &grouping, "prefix",
               &prefix, "suffix", &suffix, "leading-zeros", &zeros, nullptr);
  EXPECT_EQ(sign, TGC_COUNTER_SIGN_NEGATIVE);
  EXPECT_STREQ(mark, ",");
  EXPECT_EQ(grouping, TGC_COUNTER_GROUPING_GAP);
  EXPECT_STREQ(prefix, "$");
  EXPECT_STREQ(suffix, " km");
  EXPECT_FALSE(zeros);
  g_free(mark);
  g_free(prefix);
  g_free(suffix);

  // The same options again notify nothing; an empty mark is the locale's.
  g_object_set(counter, "prefix", "$", "leading-zeros", FALSE, nullptr);
  EXPECT_EQ(notified, 7);
  g_object_set(counter, "decimal-mark", "", nullptr);
  EXPECT_EQ(state.format.decimalMark, CurrentLocaleMarks().decimalMark);

  // Five integer wheels: 123456 is beyond them, and told once; a value that fits is not.
  EXPECT_EQ(overflowed, 0);
  tgc_counter_set_value(counter, -123456.0);
  EXPECT_EQ(overflowed, 1);
  tgc_counter_set_value(counter, 99999.9);
  EXPECT_EQ(overflowed, 1);
}

}  // namespace
