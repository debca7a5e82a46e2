// The cost of painting one counter face into a back buffer, at the demo's counter size and
// larger, next to a floor: the same picture drawn with cairo and pango directly, with the
// font, the digit layouts and the gradients made once and reused. The ratio face / floor says
// what the drawing library and the graphics substitute add.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <utility>
#include <vector>

#include "counter/counter_face.h"
#include "counter/face_layout.h"
#include "gauge/bitmap.h"
#include "platform/gdiplus/gdiplus.h"

namespace {

using namespace Gdiplus;

// The wheels of a rolling style 0 counter: two of them part-way between digits.
constexpr double kPositions[] = {1.0, 2.0, 3.25, 5.0, 6.0, 9.5};

class GdiplusUp {
 public:
  GdiplusUp() {
    const GdiplusStartupInput input;
    GdiplusStartup(&token_, &input, nullptr);
  }
  ~GdiplusUp() { GdiplusShutdown(token_); }

 private:
  ULONG_PTR token_ = 0;
};

void BuildRollingState(CounterState& state) {
  state.style = 0;
  state.BuildWheels();
  for (std::size_t i = 0; i < state.wheels.size(); ++i) state.wheels[i]->position = kPositions[i];
}

// What the counter window does for every moving step: a context on the back buffer, the face,
// the context deleted.
void BM_DrawCounterFace(benchmark::State& run) {
  const GdiplusUp gdiplus;
  const int width = static_cast<int>(run.range(0));
  const int height = static_cast<int>(run.range(1));
  CounterState state;
  BuildRollingState(state);
  GaugeV3::GBitmap backBuffer;
  backBuffer.Create(width, height);
  for (auto _ : run) {
    Graphics graphics;
    graphics.SetStatus(GdipGetImageGraphicsContext(backBuffer.bitmap->handle, &graphics.handle));
    graphics.SetStatus(GdipSetSmoothingMode(graphics.handle, SmoothingModeDefault));
    DrawCounterFace(RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)), state,
                    &graphics);
  }
}

using PatternPtr = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;
using LayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

void SetColor(cairo_t* cairo, unsigned rgb) {
  cairo_set_source_rgb(cairo, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

// A band gradient across `rect` grown by one pixel, horizontal or vertical.
PatternPtr Band(const RectF& rect, bool horizontal, unsigned edge, unsigned middle) {
  const double x = rect.X - 1, y = rect.Y - 1, w = rect.Width + 2, h = rect.Height + 2;
  PatternPtr pattern(horizontal ? cairo_pattern_create_linear(x, 0, x + w, 0)
                                : cairo_pattern_create_linear(0, y, 0, y + h),
                     cairo_pattern_destroy);
  const std::pair<double, double> stops[] = {{0, 0}, {0.3, 0.5}, {0.5, 1}, {0.7, 0.5}, {1, 0}};
  for (const auto& [position, factor] : stops) {
    auto mix = [&](int shift) {
      const double a = (edge >> shift & 0xFF) / 255.0, b = (middle >> shift & 0xFF) / 255.0;
      return a + (b - a) * factor;
    };
    cairo_pattern_add_color_stop_rgb(pattern.get(), position, mix(16), mix(8), mix(0));
  }
  return pattern;
}

// The floor: everything that does not change between frames is made before timing starts.
void BM_CairoFloor(benchmark::State& run) {
  const int width = static_cast<int>(run.range(0));
  const int height = static_cast<int>(run.range(1));
  CounterState state;
  BuildRollingState(state);
  const FaceLayout layout =
      ComputeFaceLayout(RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)), state);
  const RectF& window0 = layout.windows.front();

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cairo = cairo_create(surface);
  cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);

  const PatternPtr outer = Band(layout.outer, true, 0x3C3C3C, 0x828282);
  const PatternPtr middle = Band(layout.middle, true, 0x828282, 0x3C3C3C);
  const PatternPtr area = Band(layout.inner, false, 0xB4B4B4, 0xFFFFFF);

  PangoFontDescription* font = pango_font_description_from_string("Verdana");
  pango_font_description_set_absolute_size(font, window0.Height / 1.164 * PANGO_SCALE);
  std::vector<LayoutPtr> digits;
  for (int digit = 0; digit < 10; ++digit) {
    digits.emplace_back(pango_cairo_create_layout(cairo), g_object_unref);
    pango_layout_set_font_description(digits.back().get(), font);
    const char text[] = {static_cast<char>('0' + digit), '\0'};
    pango_layout_set_text(digits.back().get(), text, -1);
  }

  for (auto _ : run) {
    cairo_set_source_rgb(cairo, 0xF6 / 255.0, 0xF5 / 255.0, 0xF4 / 255.0);
    cairo_rectangle(cairo, 0, 0, width, height);
    cairo_fill(cairo);
    for (auto [rect, pattern] :
         {std::pair{&layout.outer, outer.get()}, std::pair{&layout.middle, middle.get()},
          std::pair{&layout.inner, area.get()}}) {
      cairo_set_source(cairo, pattern);
      cairo_rectangle(cairo, rect->X, rect->Y, rect->Width, rect->Height);
      cairo_fill(cairo);
    }
    for (std::size_t i = 0; i < layout.windows.size(); ++i) {
      const RectF& w = layout.windows[i];
      cairo_save(cairo);
      cairo_rectangle(cairo, w.X, w.Y, static_cast<int>(w.Width + 1),
                      static_cast<int>(w.Height + 1));
      cairo_clip(cairo);
      SetColor(cairo, state.wheels[i]->isDecimal ? 0xFF1414 : 0x000000);
      for (const StripGlyph& glyph :
           VisibleStripGlyphs(state.wheels[i]->position, w.Width, w.Height)) {
        PangoLayout* text = digits[glyph.digit].get();
        PangoRectangle logical;
        pango_layout_get_extents(text, nullptr, &logical);
        cairo_move_to(cairo, w.X + glyph.x - logical.width / PANGO_SCALE / 2.0,
                      w.Y + glyph.y - logical.height / PANGO_SCALE / 2.0);
        pango_cairo_show_layout(cairo, text);
      }
      cairo_restore(cairo);
    }
    SetColor(cairo, 0x828282);
    cairo_set_line_width(cairo, 2.0);
    for (const RectF& gap : layout.gaps) {
      cairo_move_to(cairo, gap.X, gap.Y + 0.13 * gap.Height);
      cairo_line_to(cairo, gap.X, gap.Y + gap.Height - 0.13 * gap.Height);
      cairo_stroke(cairo);
    }
    cairo_surface_flush(surface);
  }

  digits.clear();
  pango_font_description_free(font);
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Args({324, 52})->Args({648, 104})->Args({1920, 480})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_DrawCounterFace)->Apply(Sizes);
BENCHMARK(BM_CairoFloor)->Apply(Sizes);

}  // namespace
