// The cost of painting one counter face into a back buffer, at the demo's counter size and
// larger, next to a floor: the same picture drawn with cairo and pango directly, with the
// font, the digit layouts, the gradients and the wheel strip made once and reused. The ratio
// face / floor says what the drawing library and the graphics substitute add.
//
// The floor draws exactly what the face draws, step by step: the background, the three
// gradient rectangles, each wheel's digits into a transparent strip that is then laid onto
// the face at the window's (fractional) place, and the gap lines. Its counter
// differing_pixels compares its picture with the face's and should read 0.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "counter/counter_face.h"
#include "counter/face_layout.h"
#include "gauge/bitmap.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/desktop.h"
#include "platform/win/device_context.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;

// The wheels of a rolling style 0 counter: two of them part-way between digits.
constexpr double kPositions[] = {1.0, 2.0, 3.25, 5.0, 6.0, 9.5};

void BuildRollingState(CounterState& state) {
  state.style = 0;
  state.BuildWheels();
  for (std::size_t i = 0; i < state.wheels.size(); ++i) state.wheels[i]->position = kPositions[i];
}

// What the counter window does for every moving step: a context on the back buffer, the face,
// the context deleted.
void DrawFace(GaugeV3::GBitmap& backBuffer, CounterState& state, int width, int height) {
  Graphics graphics;
  graphics.SetStatus(GdipGetImageGraphicsContext(backBuffer.bitmap->handle, &graphics.handle));
  graphics.SetStatus(GdipSetSmoothingMode(graphics.handle, SmoothingModeDefault));
  DrawCounterFace(RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)), state,
                  &graphics);
}

void BM_DrawCounterFace(benchmark::State& run) {
  const tgc_test::GdiplusSession gdiplus;
  const int width = static_cast<int>(run.range(0));
  const int height = static_cast<int>(run.range(1));
  CounterState state;
  BuildRollingState(state);
  GaugeV3::GBitmap backBuffer;
  backBuffer.Create(width, height);
  for (auto _ : run) DrawFace(backBuffer, state, width, height);
}

// The same on a screen of scale 2: the back buffer and the wheel strips, made for the screen,
// hold four times the pixels.
void BM_DrawCounterFaceAtScale2(benchmark::State& run) {
  const tgc_test::GdiplusSession gdiplus;
  const int width = static_cast<int>(run.range(0));
  const int height = static_cast<int>(run.range(1));
  CounterState state;
  BuildRollingState(state);
  win::SetDesktopScale(2);
  GaugeV3::GBitmap backBuffer;
  backBuffer.Create(width, height);
  for (auto _ : run) DrawFace(backBuffer, state, width, height);
  win::SetDesktopScale(1);
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;
using LayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;
using ObjectPtr = std::unique_ptr<void, decltype(&g_object_unref)>;
using DescriptionPtr =
    std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

constexpr double kPangoScale = PANGO_SCALE;

void SetColor(cairo_t* cairo, unsigned rgb) {
  cairo_set_source_rgb(cairo, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

// A band gradient across `rect` grown by one pixel, horizontal or vertical, repeating beyond
// it: the ramp runs over the unit square that the pattern matrix maps the rectangle onto.
PatternPtr Band(const RectF& rect, bool horizontal, unsigned edge, unsigned middle) {
  const RectF grown(rect.X - 1.0f, rect.Y - 1.0f, rect.Width + 2.0f, rect.Height + 2.0f);
  PatternPtr pattern(horizontal ? cairo_pattern_create_linear(0, 0, 1, 0)
                                : cairo_pattern_create_linear(0, 0, 0, 1),
                     cairo_pattern_destroy);
  const std::pair<float, float> stops[] = {{0, 0}, {0.3f, 0.5f}, {0.5f, 1}, {0.7f, 0.5f}, {1, 0}};
  for (const auto& [position, factor] : stops) {
    auto mix = [&](int shift) {
      const double a = (edge >> shift & 0xFF) / 255.0, b = (middle >> shift & 0xFF) / 255.0;
      return a + (b - a) * factor;
    };
    cairo_pattern_add_color_stop_rgba(pattern.get(), position, mix(16), mix(8), mix(0), 1.0);
  }
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, 1.0 / grown.Width, 1.0 / grown.Height);
  cairo_matrix_translate(&matrix, -grown.X, -grown.Y);
  cairo_pattern_set_matrix(pattern.get(), &matrix);
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
  return pattern;
}

// The digit font, fitted as the face fits it: a cell of the window's whole height, or less
// when the zero is wider than the window.
DescriptionPtr DigitFont(PangoContext* context, const RectF& window) {
  DescriptionPtr font(pango_font_description_from_string("Verdana"), pango_font_description_free);
  pango_font_description_set_absolute_size(font.get(), 1024.0 * PANGO_SCALE);
  ObjectPtr loaded(pango_context_load_font(context, font.get()), g_object_unref);
  PangoFontMetrics* metrics =
      pango_font_get_metrics(static_cast<PangoFont*>(loaded.get()), nullptr);
  const double cellPerEm =
      (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
      static_cast<double>(PANGO_SCALE) / 1024.0;
  pango_font_metrics_unref(metrics);
  auto setCell = [&](int cell) {
    pango_font_description_set_absolute_size(font.get(), cell / cellPerEm * PANGO_SCALE);
  };
  int cell = static_cast<int>(window.Height);
  setCell(cell);
  LayoutPtr zero(pango_layout_new(context), g_object_unref);
  pango_layout_set_font_description(zero.get(), font.get());
  pango_layout_set_text(zero.get(), "0", -1);
  PangoRectangle logical;
  pango_layout_get_extents(zero.get(), nullptr, &logical);
  const auto zeroWidth = static_cast<float>(static_cast<double>(logical.width) / PANGO_SCALE);
  const auto zeroHeight = static_cast<float>(static_cast<double>(logical.height) / PANGO_SCALE);
  if (window.Width < zeroWidth) {
    setCell(static_cast<int>(window.Width * zeroHeight / zeroWidth));
  }
  return font;
}

// The floor's picture of the face, drawn into `cairo` (a context on an ARGB32 image).
class FloorFace {
 public:
  FloorFace(const CounterState& state, int width, int height)
      : state_(state),
        width_(width),
        height_(height),
        layout_(ComputeFaceLayout(RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)),
                                  state)),
        outer_(Band(layout_.outer, true, 0x3C3C3C, 0x828282)),
        middle_(Band(layout_.middle, true, 0x828282, 0x3C3C3C)),
        area_(Band(layout_.inner, false, 0xB4B4B4, 0xFFFFFF)),
        fontMap_(pango_cairo_font_map_new(), g_object_unref),
        context_(pango_font_map_create_context(PANGO_FONT_MAP(fontMap_.get())), g_object_unref),
        strip_(nullptr, cairo_surface_destroy),
        stripCairo_(nullptr, cairo_destroy) {
    PangoContext* context = static_cast<PangoContext*>(context_.get());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);

    const RectF& window0 = layout_.windows.front();
    const DescriptionPtr font = DigitFont(context, window0);
    for (int digit = 0; digit < 10; ++digit) {
      digits_.emplace_back(pango_layout_new(context), g_object_unref);
      pango_layout_set_font_description(digits_.back().get(), font.get());
      const char text[] = {static_cast<char>('0' + digit), '\0'};
      pango_layout_set_text(digits_.back().get(), text, -1);
    }
    strip_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                            static_cast<int>(window0.Width + 1.0),
                                            static_cast<int>(window0.Height + 1.0)));
    stripCairo_.reset(cairo_create(strip_.get()));
    cairo_set_antialias(stripCairo_.get(), CAIRO_ANTIALIAS_NONE);
  }

  void Draw(cairo_t* cairo) {
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    SetColor(cairo, 0xF6F5F4);
    cairo_rectangle(cairo, 0, 0, width_, height_);
    cairo_fill(cairo);
    for (auto [rect, pattern] :
         {std::pair{&layout_.outer, outer_.get()}, std::pair{&layout_.middle, middle_.get()},
          std::pair{&layout_.inner, area_.get()}}) {
      cairo_set_source(cairo, pattern);
      cairo_rectangle(cairo, rect->X, rect->Y, rect->Width, rect->Height);
      cairo_fill(cairo);
    }
    cairo_t* strip = stripCairo_.get();
    for (std::size_t i = 0; i < layout_.windows.size(); ++i) {
      const RectF& w = layout_.windows[i];
      cairo_set_operator(strip, CAIRO_OPERATOR_CLEAR);
      cairo_paint(strip);
      cairo_set_operator(strip, CAIRO_OPERATOR_OVER);
      SetColor(strip, state_.wheels[i]->isDecimal ? 0xFF1414 : 0x000000);
      for (const StripGlyph& glyph :
           VisibleStripGlyphs(state_.wheels[i]->position, w.Width, w.Height)) {
        PangoLayout* text = digits_[glyph.digit].get();
        PangoRectangle logical;
        pango_layout_get_extents(text, nullptr, &logical);
        const auto left = static_cast<float>(glyph.x - logical.width / kPangoScale * 0.5);
        const auto top = static_cast<float>(glyph.y - logical.height / kPangoScale * 0.5);
        cairo_move_to(strip, left - logical.x / kPangoScale, top - logical.y / kPangoScale);
        pango_cairo_show_layout(strip, text);
      }
      cairo_surface_flush(strip_.get());
      cairo_set_source_surface(cairo, strip_.get(), w.X, w.Y);
      cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_BILINEAR);
      cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
      cairo_rectangle(cairo, w.X, w.Y, cairo_image_surface_get_width(strip_.get()),
                      cairo_image_surface_get_height(strip_.get()));
      cairo_fill(cairo);
    }
    SetColor(cairo, 0x828282);
    cairo_set_line_width(cairo, 2.0);
    for (const RectF& gap : layout_.gaps) {
      const float inset = 0.13f * gap.Height;
      cairo_move_to(cairo, gap.X, gap.Y + inset);
      cairo_line_to(cairo, gap.X, gap.Y + gap.Height - inset);
      cairo_stroke(cairo);
    }
  }

 private:
  const CounterState& state_;
  int width_, height_;
  FaceLayout layout_;
  PatternPtr outer_, middle_, area_;
  ObjectPtr fontMap_;
  ObjectPtr context_;
  std::vector<LayoutPtr> digits_;
  SurfacePtr strip_;
  CairoPtr stripCairo_;
};

// How many pixels of the floor's picture differ from the face's. The graphics functions must be
// started.
long DifferingPixels(cairo_surface_t* floor, CounterState& state, int width, int height) {
  GaugeV3::GBitmap face;
  face.Create(width, height);
  DrawFace(face, state, width, height);
  // The face's pixels, copied out through a context on a surface of our own.
  SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                  cairo_surface_destroy);
  {
    DeviceContext deviceContext;
    CairoPtr cairo(cairo_create(copy.get()), cairo_destroy);
    deviceContext.cairo = cairo.get();
    Graphics graphics;
    graphics.SetStatus(GdipCreateFromHDC(&deviceContext, &graphics.handle));
    face.DrawAt(&graphics, 0, 0);
  }
  cairo_surface_flush(floor);
  cairo_surface_flush(copy.get());
  long differing = 0;
  for (int y = 0; y < height; ++y) {
    const auto* a = cairo_image_surface_get_data(floor) + y * cairo_image_surface_get_stride(floor);
    const auto* b =
        cairo_image_surface_get_data(copy.get()) + y * cairo_image_surface_get_stride(copy.get());
    for (int x = 0; x < width; ++x) differing += std::memcmp(a + 4 * x, b + 4 * x, 4) != 0;
  }
  return differing;
}

// The floor: everything that does not change between frames is made before timing starts.
void BM_CairoFloor(benchmark::State& run) {
  // Started before the floor makes its font map, when fontconfig reads its set-up: the floor and
  // the face it is compared with then both draw with the pinned fonts.
  const tgc_test::GdiplusSession gdiplus;
  const int width = static_cast<int>(run.range(0));
  const int height = static_cast<int>(run.range(1));
  CounterState state;
  BuildRollingState(state);
  FloorFace floor(state, width, height);
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                     cairo_surface_destroy);
  CairoPtr cairo(cairo_create(surface.get()), cairo_destroy);
  for (auto _ : run) {
    floor.Draw(cairo.get());
    cairo_surface_flush(surface.get());
  }
  run.counters["differing_pixels"] =
      static_cast<double>(DifferingPixels(surface.get(), state, width, height));
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Args({324, 52})->Args({648, 104})->Args({1920, 480})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_DrawCounterFace)->Apply(Sizes);
BENCHMARK(BM_CairoFloor)->Apply(Sizes);
BENCHMARK(BM_DrawCounterFaceAtScale2)->Args({324, 52})->Unit(benchmark::kMicrosecond);

}  // namespace
