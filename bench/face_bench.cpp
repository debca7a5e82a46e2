// The cost of painting one counter face into a back buffer (keeping its wheel strips from one
// step to the next) and copying it onto the window's surface, as the control paints, in every
// style, at the demo's counter size and larger, next to two references drawn onto such a surface
// with cairo and pango directly:
//
// - the straightforward painter: the same picture in the same order (background, frame rings,
//   digit area, decimal drums, each wheel's digits clipped to its window, gap lines), with its
//   font, digit layouts and gradients made once and reused, and nothing else remembered;
// - the remembering painter: what never changes between two steps (background, frame, drums,
//   gap lines) drawn once per size and style, and each digit rasterised once per font size and
//   colour and then copied to its place.
//
// BM_Face times the three one after the other in every iteration, so that their ratios come
// from the same moments of a shared machine: its time is the face's, and its counters give the
// references' times and face / reference. The references draw the digits where the face lays a
// bilinear copy of its wheel strip, so their pictures differ from the face's by a fraction of a
// pixel along the digits' edges; the *_differing counters count the pixels that differ by more
// than the tests' image tolerance.
//
// BM_FaceAblation times the face against the straightforward painter alone, after a whole turn
// of the rolling wheels, with the ways the graphics functions remember work
// (Testing::Mechanisms) and the kept wheel strips all on, each off in turn, and all off: what
// each earns is the difference it makes to face / straightforward. bench/face_ablation.sh runs
// it and prints the table.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "counter/counter_face.h"
#include "counter/face_layout.h"
#include "counter/face_style.h"
#include "gauge/bitmap.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/desktop.h"
#include "platform/win/device_context.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;

// The wheels of a rolling counter: two of them part-way between digits, and rolling on.
constexpr double kPositions[] = {1.0, 2.0, 3.25, 5.0, 6.0, 9.5};
constexpr std::size_t kRolling[] = {2, 5};

void BuildRollingState(CounterState& state, std::int32_t style) {
  state.style = style;
  state.BuildWheels();
  for (std::size_t i = 0; i < state.wheels.size(); ++i) state.wheels[i]->position = kPositions[i];
}

// The next step of the roll: the rolling wheels turn by the counter's step, round and round
// through all ten digits, so that a face meets as many new pictures as a real roll does.
void RollOn(CounterState& state, long steps) {
  for (std::size_t i : kRolling) {
    state.wheels[i]->position = std::fmod(kPositions[i] + state.step * steps, 10.0);
  }
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;
using LayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;
using ObjectPtr = std::unique_ptr<void, decltype(&g_object_unref)>;
using DescriptionPtr =
    std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

constexpr double kPangoScale = PANGO_SCALE;
// The tests' tolerance for one channel of one pixel of a face.
constexpr int kImageTolerance = 8;

SurfacePtr ImageSurface(int width, int height, int scale) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale),
                     cairo_surface_destroy);
  cairo_surface_set_device_scale(surface.get(), scale, scale);
  return surface;
}

void SetColor(cairo_t* cairo, ARGB argb) {
  cairo_set_source_rgba(cairo, (argb >> 16 & 0xFF) / 255.0, (argb >> 8 & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24 & 0xFF) / 255.0);
}

// A style's fill over `rect`: a linear ramp, or a band (color1 at the edges, color2 along the
// middle), across the rectangle grown by one pixel, repeating beyond it.
PatternPtr FillPattern(const RectF& rect, const StyleFill& fill, bool swapped) {
  const RectF grown(rect.X - 1.0f, rect.Y - 1.0f, rect.Width + 2.0f, rect.Height + 2.0f);
  const bool horizontal =
      fill.kind == GaugeV3::FillBandHorizontal || fill.kind == GaugeV3::FillLinearHorizontal;
  const bool band = fill.kind >= GaugeV3::FillBandHorizontal;
  PatternPtr pattern(horizontal ? cairo_pattern_create_linear(0, 0, 1, 0)
                                : cairo_pattern_create_linear(0, 0, 0, 1),
                     cairo_pattern_destroy);
  const ARGB first = swapped ? fill.color2 : fill.color1;
  const ARGB second = swapped ? fill.color1 : fill.color2;
  auto stop = [&](double position, double factor) {
    auto mix = [&](int shift) {
      const double a = (first >> shift & 0xFF) / 255.0, b = (second >> shift & 0xFF) / 255.0;
      return a + (b - a) * factor;
    };
    cairo_pattern_add_color_stop_rgba(pattern.get(), position, mix(16), mix(8), mix(0), mix(24));
  };
  if (band) {
    for (const auto& [position, factor] :
         {std::pair{0.0, 0.0}, {0.3, 0.5}, {0.5, 1.0}, {0.7, 0.5}, {1.0, 0.0}}) {
      stop(position, factor);
    }
  } else {
    stop(0.0, 0.0);
    stop(1.0, 1.0);
  }
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, 1.0 / grown.Width, 1.0 / grown.Height);
  cairo_matrix_translate(&matrix, -grown.X, -grown.Y);
  cairo_pattern_set_matrix(pattern.get(), &matrix);
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
  return pattern;
}

// The outline of a frame shape: a rectangle, or one with corners rounded by `percent` of its
// shorter side.
void AddShape(cairo_t* cairo, const RectF& r, std::optional<float> percent) {
  if (!percent) {
    cairo_rectangle(cairo, r.X, r.Y, r.Width, r.Height);
    return;
  }
  const double radius = *percent * std::min(r.Width, r.Height) / 100.0;
  const double right = r.X + r.Width, bottom = r.Y + r.Height;
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, right - radius, bottom - radius, radius, 0, M_PI / 2);
  cairo_arc(cairo, r.X + radius, bottom - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cairo, r.X + radius, r.Y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_arc(cairo, right - radius, r.Y + radius, radius, 3 * M_PI / 2, 2 * M_PI);
  cairo_close_path(cairo);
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
  setCell(static_cast<int>(window.Height));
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

// The straightforward painter: the face's picture in its order, with only the font, the digit
// layouts and the gradients kept from one picture to the next. Its steps are public so that
// the remembering painter can draw its layers with them.
class StraightforwardPainter {
 public:
  StraightforwardPainter(const CounterState& state, int width, int height)
      : state_(state),
        style_(FaceStyleOf(state.style)),
        width_(width),
        height_(height),
        layout_(ComputeFaceLayout(RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)),
                                  state)),
        fontMap_(pango_cairo_font_map_new(), g_object_unref),
        context_(pango_font_map_create_context(PANGO_FONT_MAP(fontMap_.get())), g_object_unref) {
    const StyleFill noFill{GaugeV3::FillLinearForwardDiagonal, 0xFFFF0000, 0xFF0000FF};
    const StyleFill frame = style_.frame.value_or(noFill);
    const StyleFill area = style_.digitArea.value_or(noFill);
    outer_ = FillPattern(layout_.outer, frame, false);
    middle_ = FillPattern(layout_.middle, frame, true);
    area_ = FillPattern(layout_.inner, area, false);
    for (std::size_t i = 0; i < layout_.windows.size(); ++i) {
      const bool drum = style_.decimalDrum && state.wheels[i]->isDecimal != 0;
      drums_.push_back(drum ? FillPattern(layout_.windows[i], *style_.decimalDrum, false)
                            : PatternPtr(nullptr, cairo_pattern_destroy));
    }

    PangoContext* context = static_cast<PangoContext*>(context_.get());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    const DescriptionPtr font = DigitFont(context, layout_.windows.front());
    for (int digit = 0; digit < 10; ++digit) {
      digits_.emplace_back(pango_layout_new(context), g_object_unref);
      pango_layout_set_font_description(digits_.back().get(), font.get());
      const char text[] = {static_cast<char>('0' + digit), '\0'};
      pango_layout_set_text(digits_.back().get(), text, -1);
    }
  }

  void Draw(cairo_t* cairo) {
    DrawFrame(cairo);
    for (std::size_t i = 0; i < layout_.windows.size(); ++i) {
      DrawDrum(cairo, i);
      DrawDigits(cairo, i);
    }
    DrawGapLines(cairo);
  }

  // The background, the frame rings and the digit area.
  void DrawFrame(cairo_t* cairo) const {
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    SetColor(cairo, 0xFFF6F5F4);
    cairo_rectangle(cairo, 0, 0, width_, height_);
    cairo_fill(cairo);
    if (style_.cornerRadius) cairo_set_antialias(cairo, CAIRO_ANTIALIAS_GRAY);
    for (auto [rect, pattern] :
         {std::pair{&layout_.outer, outer_.get()}, std::pair{&layout_.middle, middle_.get()},
          std::pair{&layout_.inner, area_.get()}}) {
      cairo_set_source(cairo, pattern);
      AddShape(cairo, *rect, style_.cornerRadius);
      cairo_fill(cairo);
    }
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
  }

  // The drum behind a decimal wheel's window, in the styles that have one.
  void DrawDrum(cairo_t* cairo, std::size_t wheel) const {
    if (!drums_[wheel]) return;
    const RectF& w = layout_.windows[wheel];
    cairo_set_source(cairo, drums_[wheel].get());
    cairo_rectangle(cairo, w.X, w.Y, w.Width, w.Height);
    cairo_fill(cairo);
  }

  // A wheel's visible digits, clipped to the strip the face draws them into.
  void DrawDigits(cairo_t* cairo, std::size_t wheel) const {
    const RectF& w = layout_.windows[wheel];
    cairo_save(cairo);
    cairo_rectangle(cairo, w.X, w.Y, std::trunc(w.Width + 1.0), std::trunc(w.Height + 1.0));
    cairo_clip(cairo);
    SetColor(cairo, DigitColor(wheel));
    for (const StripGlyph& glyph :
         VisibleStripGlyphs(state_.wheels[wheel]->position, w.Width, w.Height)) {
      PangoLayout* text = digits_[glyph.digit].get();
      PangoRectangle logical;
      pango_layout_get_extents(text, nullptr, &logical);
      cairo_move_to(cairo, w.X + glyph.x - (logical.x + logical.width * 0.5) / kPangoScale,
                    w.Y + glyph.y - (logical.y + logical.height * 0.5) / kPangoScale);
      pango_cairo_show_layout(cairo, text);
    }
    cairo_restore(cairo);
  }

  void DrawGapLines(cairo_t* cairo) const {
    if (!style_.gapLines) return;
    SetColor(cairo, style_.gapLines->color);
    cairo_set_line_width(cairo, style_.gapLines->penWidth);
    for (const RectF& gap : layout_.gaps) {
      const float inset = style_.gapLines->inset * gap.Height;
      cairo_move_to(cairo, gap.X, gap.Y + inset);
      cairo_line_to(cairo, gap.X, gap.Y + gap.Height - inset);
      cairo_stroke(cairo);
    }
  }

  ARGB DigitColor(std::size_t wheel) const {
    const bool decimal = state_.wheels[wheel]->isDecimal != 0;
    if (!style_.digitColors) return state_.colors[decimal ? 5 : 4];
    return decimal ? style_.digitColors->decimal : style_.digitColors->integer;
  }
  const FaceLayout& layout() const { return layout_; }
  PangoLayout* digit(int d) const { return digits_[static_cast<std::size_t>(d)].get(); }

 private:
  const CounterState& state_;
  const FaceStyle& style_;
  int width_, height_;
  FaceLayout layout_;
  PatternPtr outer_{nullptr, cairo_pattern_destroy}, middle_{nullptr, cairo_pattern_destroy},
      area_{nullptr, cairo_pattern_destroy};
  std::vector<PatternPtr> drums_;
  ObjectPtr fontMap_;
  ObjectPtr context_;
  std::vector<LayoutPtr> digits_;
};

// The remembering painter: the unchanging layers and every digit's image made once, then each
// picture is a copy of the background, the digits' images at their places (to the nearest
// device pixel) and the gap lines laid over.
class RememberingPainter {
 public:
  RememberingPainter(const CounterState& state, int width, int height, int scale)
      : state_(state),
        straight_(state, width, height),
        scale_(scale),
        background_(ImageSurface(width, height, scale)),
        lines_(ImageSurface(width, height, scale)) {
    CairoPtr background(cairo_create(background_.get()), cairo_destroy);
    straight_.DrawFrame(background.get());
    for (std::size_t i = 0; i < state.wheels.size(); ++i) straight_.DrawDrum(background.get(), i);
    CairoPtr lines(cairo_create(lines_.get()), cairo_destroy);
    straight_.DrawGapLines(lines.get());
    for (std::size_t wheel = 0; wheel < state.wheels.size(); ++wheel) {
      const ARGB color = straight_.DigitColor(wheel);
      if (glyphs_.count(color) != 0) continue;
      std::vector<Glyph>& images = glyphs_[color];
      for (int d = 0; d < 10; ++d) images.push_back(MakeGlyph(straight_.digit(d), color));
    }
  }

  void Draw(cairo_t* cairo) {
    cairo_set_source_surface(cairo, background_.get(), 0, 0);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    const FaceLayout& layout = straight_.layout();
    for (std::size_t i = 0; i < layout.windows.size(); ++i) {
      const RectF& w = layout.windows[i];
      const std::vector<Glyph>& images = glyphs_.at(straight_.DigitColor(i));
      cairo_save(cairo);
      cairo_rectangle(cairo, w.X, w.Y, std::trunc(w.Width + 1.0), std::trunc(w.Height + 1.0));
      cairo_clip(cairo);
      for (const StripGlyph& glyph :
           VisibleStripGlyphs(state_.wheels[i]->position, w.Width, w.Height)) {
        const Glyph& image = images[static_cast<std::size_t>(glyph.digit)];
        const double x = std::round((w.X + glyph.x - image.centreX) * scale_) / scale_;
        const double y = std::round((w.Y + glyph.y - image.centreY) * scale_) / scale_;
        cairo_set_source_surface(cairo, image.surface.get(), x, y);
        cairo_paint(cairo);
      }
      cairo_restore(cairo);
    }
    cairo_set_source_surface(cairo, lines_.get(), 0, 0);
    cairo_paint(cairo);
  }

 private:
  struct Glyph {
    SurfacePtr surface;
    double centreX, centreY;  // the glyph's logical centre in the image
  };

  Glyph MakeGlyph(PangoLayout* text, ARGB color) const {
    PangoRectangle logical;
    pango_layout_get_extents(text, nullptr, &logical);
    const int width = static_cast<int>(std::ceil(logical.width / kPangoScale)) + 2;
    const int height = static_cast<int>(std::ceil(logical.height / kPangoScale)) + 2;
    Glyph glyph{ImageSurface(width, height, scale_), width * 0.5, height * 0.5};
    CairoPtr cairo(cairo_create(glyph.surface.get()), cairo_destroy);
    SetColor(cairo.get(), color);
    cairo_move_to(cairo.get(), glyph.centreX - (logical.x + logical.width * 0.5) / kPangoScale,
                  glyph.centreY - (logical.y + logical.height * 0.5) / kPangoScale);
    pango_cairo_show_layout(cairo.get(), text);
    return glyph;
  }

  const CounterState& state_;
  StraightforwardPainter straight_;
  int scale_;
  SurfacePtr background_;
  SurfacePtr lines_;
  std::map<ARGB, std::vector<Glyph>> glyphs_;
};

// What the counter window does for every moving step: a context on the back buffer, the face
// (with the wheel strips the window keeps, when given), the context deleted; then its paint: the
// back buffer copied onto the window's device context, so that what the back buffer holds
// reaches pixels and is not only remembered.
void DrawFace(GaugeV3::GBitmap& backBuffer, CounterState& state, int width, int height,
              DeviceContext& window, WheelStrips* strips) {
  {
    Graphics graphics;
    graphics.SetStatus(GdipGetImageGraphicsContext(backBuffer.bitmap->handle, &graphics.handle));
    graphics.SetStatus(GdipSetSmoothingMode(graphics.handle, SmoothingModeDefault));
    DrawCounterFace(RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)), state,
                    &graphics, strips);
  }
  Graphics graphics;
  graphics.SetStatus(GdipCreateFromHDC(&window, &graphics.handle));
  graphics.SetStatus(GdipSetSmoothingMode(graphics.handle, SmoothingModeHighQuality));
  backBuffer.DrawAt(&graphics, 0, 0);
}

// The face's pixels, copied out of its back buffer.
SurfacePtr FacePixels(const GaugeV3::GBitmap& face, int width, int height, int scale) {
  SurfacePtr copy = ImageSurface(width, height, scale);
  CairoPtr cairo(cairo_create(copy.get()), cairo_destroy);
  DeviceContext deviceContext{cairo.get()};
  Graphics graphics;
  graphics.SetStatus(GdipCreateFromHDC(&deviceContext, &graphics.handle));
  face.DrawAt(&graphics, 0, 0);
  return copy;
}

// Pixels of two pictures of one size with a channel apart by more than the image tolerance.
double DifferingPixels(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  long differing = 0;
  for (int y = 0; y < cairo_image_surface_get_height(a); ++y) {
    const auto* rowA = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
    const auto* rowB = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
    for (int x = 0; x < 4 * cairo_image_surface_get_width(a); x += 4) {
      int worst = 0;
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(rowA[x + c] - rowB[x + c]));
      differing += worst > kImageTolerance ? 1 : 0;
    }
  }
  return static_cast<double>(differing);
}

// Arguments: style, width, height, screen scale.
void BM_Face(benchmark::State& run) {
  using Clock = std::chrono::steady_clock;
  // Started before the references make their font maps, when fontconfig reads its set-up: all
  // three then draw with the pinned fonts.
  const tgc_test::GdiplusSession gdiplus;
  const auto style = static_cast<std::int32_t>(run.range(0));
  const int width = static_cast<int>(run.range(1));
  const int height = static_cast<int>(run.range(2));
  const int scale = static_cast<int>(run.range(3));
  win::SetDesktopScale(scale);
  CounterState state;
  BuildRollingState(state, style);
  GaugeV3::GBitmap backBuffer;
  backBuffer.Create(width, height);
  WheelStrips strips;
  StraightforwardPainter straight(state, width, height);
  RememberingPainter remembering(state, width, height, scale);
  SurfacePtr straightPicture = ImageSurface(width, height, scale);
  SurfacePtr rememberedPicture = ImageSurface(width, height, scale);
  CairoPtr straightCairo(cairo_create(straightPicture.get()), cairo_destroy);
  CairoPtr rememberedCairo(cairo_create(rememberedPicture.get()), cairo_destroy);
  SurfacePtr windowPicture = ImageSurface(width, height, scale);
  CairoPtr windowCairo(cairo_create(windowPicture.get()), cairo_destroy);
  DeviceContext window{windowCairo.get()};

  std::chrono::duration<double> faceTime{}, straightTime{}, rememberingTime{};
  long steps = 0;
  for (auto _ : run) {
    RollOn(state, steps++);
    const auto start = Clock::now();
    DrawFace(backBuffer, state, width, height, window, &strips);
    cairo_surface_flush(windowPicture.get());
    const auto faceDone = Clock::now();
    straight.Draw(straightCairo.get());
    cairo_surface_flush(straightPicture.get());
    const auto straightDone = Clock::now();
    remembering.Draw(rememberedCairo.get());
    cairo_surface_flush(rememberedPicture.get());
    const auto rememberingDone = Clock::now();
    faceTime += faceDone - start;
    straightTime += straightDone - faceDone;
    rememberingTime += rememberingDone - straightDone;
    run.SetIterationTime(std::chrono::duration<double>(faceDone - start).count());
  }
  const double iterations = static_cast<double>(run.iterations());
  run.counters["straight_us"] = straightTime.count() * 1e6 / iterations;
  run.counters["remembering_us"] = rememberingTime.count() * 1e6 / iterations;
  run.counters["face_per_straight"] = faceTime / straightTime;
  run.counters["face_per_remembering"] = faceTime / rememberingTime;
  const SurfacePtr face = FacePixels(backBuffer, width, height, scale);
  run.counters["straight_differing"] = DifferingPixels(straightPicture.get(), face.get());
  run.counters["remembering_differing"] = DifferingPixels(rememberedPicture.get(), face.get());
  win::SetDesktopScale(1);
}

// The ablation's settings, in its table's order of columns: the graphics functions' mechanisms,
// and whether the face keeps its wheel strips.
struct Ablation {
  const char* name;
  void (*set)(Testing::Mechanisms&);
  bool keepsStrips = true;
};
constexpr Ablation kAblations[] = {
    {"all on", [](Testing::Mechanisms&) {}},
    {"memo off", [](Testing::Mechanisms& m) { m.memo = false; }},
    {"deferral off", [](Testing::Mechanisms& m) { m.deferral = false; }},
    {"damage off", [](Testing::Mechanisms& m) { m.damage = false; }},
    {"layers off", [](Testing::Mechanisms& m) { m.layers = false; }},
    {"strips off", [](Testing::Mechanisms&) {}, false},
    {"all off", [](Testing::Mechanisms& m) { m = Testing::Mechanisms::AllOff(); }, false},
};

// Arguments: style, width, height, ablation (an index into kAblations).
void BM_FaceAblation(benchmark::State& run) {
  using Clock = std::chrono::steady_clock;
  const tgc_test::GdiplusSession gdiplus;
  const auto style = static_cast<std::int32_t>(run.range(0));
  const int width = static_cast<int>(run.range(1));
  const int height = static_cast<int>(run.range(2));
  const Ablation& ablation = kAblations[run.range(3)];
  Testing::Mechanisms mechanisms;
  ablation.set(mechanisms);
  const Testing::ScopedMechanisms scoped(mechanisms);
  run.SetLabel(ablation.name);
  CounterState state;
  BuildRollingState(state, style);
  GaugeV3::GBitmap backBuffer;
  backBuffer.Create(width, height);
  WheelStrips kept;
  WheelStrips* strips = ablation.keepsStrips ? &kept : nullptr;
  StraightforwardPainter straight(state, width, height);
  SurfacePtr straightPicture = ImageSurface(width, height, 1);
  CairoPtr straightCairo(cairo_create(straightPicture.get()), cairo_destroy);
  SurfacePtr windowPicture = ImageSurface(width, height, 1);
  CairoPtr windowCairo(cairo_create(windowPicture.get()), cairo_destroy);
  DeviceContext window{windowCairo.get()};

  // A whole turn of the rolling wheels first, so that what is timed is a long roll's steady
  // state, not the first pictures of each mechanism.
  long steps = 0;
  for (; steps < std::lround(10.0 / state.step); ++steps) {
    RollOn(state, steps);
    DrawFace(backBuffer, state, width, height, window, strips);
  }
  std::chrono::duration<double> faceTime{}, straightTime{};
  for (auto _ : run) {
    RollOn(state, steps++);
    const auto start = Clock::now();
    DrawFace(backBuffer, state, width, height, window, strips);
    cairo_surface_flush(windowPicture.get());
    const auto faceDone = Clock::now();
    straight.Draw(straightCairo.get());
    cairo_surface_flush(straightPicture.get());
    const auto straightDone = Clock::now();
    faceTime += faceDone - start;
    straightTime += straightDone - faceDone;
    run.SetIterationTime(std::chrono::duration<double>(faceDone - start).count());
  }
  run.counters["straight_us"] = straightTime.count() * 1e6 / static_cast<double>(run.iterations());
  run.counters["face_per_straight"] = faceTime / straightTime;
}

void Faces(benchmark::internal::Benchmark* benchmark) {
  for (int style = 0; style <= 2; ++style) {
    for (auto [width, height] : {std::pair{324, 52}, {648, 104}, {1920, 480}}) {
      benchmark->Args({style, width, height, 1});
    }
    benchmark->Args({style, 324, 52, 2});
  }
  benchmark->ArgNames({"style", "width", "height", "scale"});
  benchmark->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Face)->Apply(Faces);

void Ablations(benchmark::internal::Benchmark* benchmark) {
  for (int style = 0; style <= 2; ++style) {
    for (auto [width, height] : {std::pair{324, 52}, {648, 104}, {1920, 480}}) {
      for (std::size_t i = 0; i < std::size(kAblations); ++i) {
        benchmark->Args({style, width, height, static_cast<std::int64_t>(i)});
      }
    }
  }
  benchmark->ArgNames({"style", "width", "height", "ablation"});
  benchmark->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_FaceAblation)->Apply(Ablations);

}  // namespace
