// Fuzz target: the counter face (ComputeFaceLayout, VisibleStripGlyphs, DrawCounterFace) on
// arbitrary face rectangles (NaN, infinities, zero, huge, negative) and states within the
// host's limits but with arbitrary value, step, wheel positions, layout fields, style and digit
// colours. Checks the layout's invariants, the glyphs' digits and count, and that a painting
// leaves every live graphics object count and the context's settings as it found them. The face
// is painted onto a surface directly, and as the counter window paints it: into a back buffer,
// keeping the wheel strips, copied onto the window, then again with its wheels rolled on.
//
// With --differential, each input runs twice: with every way of remembering work on, and with all
// of them off (Testing::Mechanisms) and no wheel strips kept; the surfaces must come out byte for
// byte the same both ways after every painting.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "counter/counter_face.h"
#include "counter/counter_state.h"
#include "counter/face_layout.h"
#include "fuzz/differential.h"
#include "fuzz/fuzz_input.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/device_context.h"
#include "tests/support/gdiplus_session.h"

using namespace Gdiplus;

namespace {

// Strips (one bitmap per wheel, the window's size) above this many pixels are left undrawn:
// the memory and time they take are the cost of a face that big, not a fault.
constexpr double kMaxStripPixels = 1 << 20;
constexpr int kWidth = 40;
constexpr int kHeight = 24;

bool differential = false;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using Pictures = std::vector<fuzz::Drawn>;

bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameRect(const RectF& a, const RectF& b) {
  return Same(a.X, b.X) && Same(a.Y, b.Y) && Same(a.Width, b.Width) && Same(a.Height, b.Height);
}

bool Finite(const RectF& r) {
  return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) &&
         std::isfinite(r.Height);
}

void CheckLayout(const RectF& face, const CounterState& state, const FaceLayout& layout) {
  const auto n = static_cast<std::size_t>(state.digitCount);
  FUZZ_CHECK(layout.windows.size() == n, "%zu windows for %zu wheels", layout.windows.size(), n);
  FUZZ_CHECK(layout.gaps.size() == n - 1, "%zu gaps for %zu wheels", layout.gaps.size(), n);
  FUZZ_CHECK(SameRect(layout.outer, face), "outer is not the face");
  for (std::size_t i = 1; i < n; ++i) {
    FUZZ_CHECK(Same(layout.windows[i].Width, layout.windows[0].Width) &&
                   Same(layout.windows[i].Height, layout.windows[0].Height),
               "window %zu differs in size from window 0", i);
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    FUZZ_CHECK(Same(layout.gaps[i].Width, layout.gaps[0].Width) &&
                   Same(layout.gaps[i].Height, layout.gaps[0].Height),
               "gap %zu differs in size from gap 0", i);
  }

  // Where the layout promises containment: settings not negative, a face of sensible
  // coordinates, and windows that come out with a size.
  const double extent = std::fabs(face.X) + std::fabs(face.Y) + face.Width + face.Height;
  const bool settingsValid = state.margin >= 0.0 && state.cellInsetX >= 0.0 &&
                             state.cellInsetY >= 0.0 && state.cellGap >= 0.0;
  const RectF& inner = layout.inner;
  const RectF& window0 = layout.windows[0];
  if (!settingsValid || !Finite(face) || !(extent < 1e6) || !(face.Width > 0.0f) ||
      !(face.Height > 0.0f) || !Finite(inner) || !(inner.Width > 0.0f) || !(inner.Height > 0.0f) ||
      !Finite(window0) || !(window0.Width > 0.0f) || !(window0.Height > 0.0f)) {
    return;
  }
  const double tolerance = 1e-3 + 1e-5 * extent;
  for (std::size_t i = 0; i < n; ++i) {
    const RectF& w = layout.windows[i];
    FUZZ_CHECK(w.X >= inner.X - tolerance && w.Y >= inner.Y - tolerance &&
                   w.X + w.Width <= inner.X + inner.Width + tolerance &&
                   w.Y + w.Height <= inner.Y + inner.Height + tolerance,
               "window %zu (%g, %g, %g, %g) outside the digit area (%g, %g, %g, %g)", i, w.X, w.Y,
               w.Width, w.Height, inner.X, inner.Y, inner.Width, inner.Height);
    if (i + 1 < n) {
      const RectF& next = layout.windows[i + 1];
      const RectF& gap = layout.gaps[i];
      FUZZ_CHECK(w.X + w.Width <= next.X + tolerance, "window %zu overlaps the next", i);
      FUZZ_CHECK(gap.X >= w.X + w.Width - tolerance && gap.X + gap.Width <= next.X + tolerance,
                 "gap %zu (%g, %g) is not between windows %zu and %zu", i, gap.X, gap.Width, i,
                 i + 1);
    }
  }
}

void CheckGlyphs(double position, float width, float height) {
  const std::vector<StripGlyph> glyphs = VisibleStripGlyphs(position, width, height);
  for (const StripGlyph& glyph : glyphs) {
    FUZZ_CHECK(glyph.digit >= 0 && glyph.digit <= 9, "digit %d", glyph.digit);
  }
  // A window with no height, or one so high that the strip's length overflows, is degenerate:
  // every band then holds the window's edge. Elsewhere at most three glyphs show.
  const bool degenerate = !(height > 0.0f) || !std::isfinite(11.0f * height);
  FUZZ_CHECK(glyphs.size() <= (degenerate ? 11u : 3u),
             "%zu glyphs at position %a in a window %a high", glyphs.size(), position, height);
}

// The pixels of the strip bitmap that DrawCounterFace makes for each wheel.
double StripPixels(const RectF& window) {
  const double width = std::trunc(window.Width + 1.0);
  const double height = std::trunc(window.Height + 1.0);
  return width >= 1.0 && height >= 1.0 ? width * height : 0.0;
}

// Paints the face on `graphics`, checking that the painting leaves the live objects (but kept
// strips) and the context's settings as it found them.
void Paint(const RectF& face, CounterState& state, GpGraphics* handle, WheelStrips* strips) {
  Graphics graphics;
  graphics.handle = handle;
  SmoothingMode smoothingBefore{};
  TextRenderingHint hintBefore{};
  GdipGetSmoothingMode(handle, &smoothingBefore);
  GdipGetTextRenderingHint(handle, &hintBefore);

  const Testing::ObjectCounts before = Testing::LiveObjectCounts();
  DrawCounterFace(face, state, &graphics, strips);
  const Testing::ObjectCounts after = Testing::LiveObjectCounts();
  for (std::size_t kind = 0; kind < before.size(); ++kind) {
    // A kept strip is a bitmap and its wrapper, a block from GdipAlloc.
    if (strips != nullptr && (kind == static_cast<std::size_t>(Testing::ObjectKind::Bitmap) ||
                              kind == static_cast<std::size_t>(Testing::ObjectKind::AllocBlock))) {
      continue;
    }
    FUZZ_CHECK(after[kind] == before[kind], "live objects of kind %zu: %ld before, %ld after", kind,
               before[kind], after[kind]);
  }
  SmoothingMode smoothingAfter{};
  TextRenderingHint hintAfter{};
  GdipGetSmoothingMode(handle, &smoothingAfter);
  GdipGetTextRenderingHint(handle, &hintAfter);
  FUZZ_CHECK(smoothingAfter == smoothingBefore && hintAfter == hintBefore,
             "context settings changed: smoothing %d to %d, hint %d to %d", smoothingBefore,
             smoothingAfter, hintBefore, hintAfter);
  // The caller deletes the context.
  graphics.handle = nullptr;
}

// Paints the face directly on one surface, then through a back buffer onto another, twice, the
// wheels rolled on by `roll` the second time, keeping the wheel strips when asked. Gives each
// surface after each painting.
Pictures CheckDrawing(const RectF& face, CounterState& state, SmoothingMode smoothing, double roll,
                      bool keepStrips) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight),
                     cairo_surface_destroy);
  CairoPtr cairo(cairo_create(surface.get()), cairo_destroy);
  DeviceContext deviceContext{cairo.get()};
  GpGraphics* direct = nullptr;
  FUZZ_CHECK(GdipCreateFromHDC(&deviceContext, &direct) == Ok, "no context");
  GdipSetSmoothingMode(direct, smoothing);
  Paint(face, state, direct, nullptr);
  // The context goes before the cairo context it draws on.
  GdipDeleteGraphics(direct);
  Pictures pictures{fuzz::DrawnOn(surface.get())};

  SurfacePtr windowSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight),
                           cairo_surface_destroy);
  CairoPtr windowCairo(cairo_create(windowSurface.get()), cairo_destroy);
  DeviceContext windowContext{windowCairo.get()};
  GpGraphics* window = nullptr;
  FUZZ_CHECK(GdipCreateFromHDC(&windowContext, &window) == Ok, "no window context");
  GpBitmap* backBuffer = nullptr;
  FUZZ_CHECK(GdipCreateBitmapFromGraphics(kWidth, kHeight, window, &backBuffer) == Ok,
             "no back buffer");
  WheelStrips strips;
  for (int painting = 0; painting < 2; ++painting) {
    if (painting == 1) {
      for (const auto& wheel : state.wheels) wheel->position += roll;
    }
    GpGraphics* buffer = nullptr;
    FUZZ_CHECK(GdipGetImageGraphicsContext(backBuffer, &buffer) == Ok, "no back buffer context");
    GdipSetSmoothingMode(buffer, smoothing);
    Paint(face, state, buffer, keepStrips ? &strips : nullptr);
    GdipDeleteGraphics(buffer);
    GdipDrawImageRect(window, backBuffer, 0.0f, 0.0f, kWidth, kHeight);
    pictures.push_back(fuzz::DrawnOn(windowSurface.get()));
  }
  GdipDisposeImage(backBuffer);
  GdipDeleteGraphics(window);
  return pictures;
}

// Decodes the input, checks the layout and the glyphs, and paints the face; gives the pictures
// painted.
Pictures Run(const std::uint8_t* data, std::size_t size, bool keepStrips) {
  fuzz::FuzzInput in(data, size);
  // Braces read the values in order, so that the replay built with g++ decodes what libFuzzer
  // found with clang.
  const RectF face{in.Float(), in.Float(), in.Float(), in.Float()};
  CounterState state;
  state.margin = in.Double();
  state.cellInsetX = in.Double();
  state.cellInsetY = in.Double();
  state.cellGap = in.Double();
  state.digitCount = static_cast<std::int32_t>(in.InRange(1, 32));
  state.decimalCount = static_cast<std::int32_t>(in.InRange(0, state.digitCount));
  state.value = in.Double();
  state.step = in.Double();
  state.style = in.Int32();
  state.colors[4] = in.Raw<std::uint32_t>();
  state.colors[5] = in.Raw<std::uint32_t>();
  for (std::int32_t i = 0; i < state.digitCount; ++i) {
    auto wheel = std::make_unique<DigitWheel>();
    wheel->position = in.Double();
    wheel->isDecimal = i >= state.digitCount - state.decimalCount ? 1 : 0;
    state.wheels.push_back(std::move(wheel));
  }
  const auto smoothing = static_cast<SmoothingMode>(in.InRange(0, 5));

  const FaceLayout layout = ComputeFaceLayout(face, state);
  CheckLayout(face, state, layout);
  for (std::size_t i = 0; i < layout.windows.size(); ++i) {
    CheckGlyphs(state.wheels[i]->position, layout.windows[i].Width, layout.windows[i].Height);
  }
  const double position = in.Double();
  const float width = in.Float();
  CheckGlyphs(position, width, in.Float());
  const double roll = in.Double();

  if (StripPixels(layout.windows[0]) > kMaxStripPixels) return {};
  return CheckDrawing(face, state, smoothing, roll, keepStrips);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Started once and kept until the process ends, so that each input costs no start-up.
  static const tgc_test::GdiplusSession session;
  differential = fuzz::DifferentialAsked(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Pictures remembered = Run(data, size, true);
  if (!differential) return 0;
  const Testing::ScopedMechanisms off(Testing::Mechanisms::AllOff());
  const Pictures direct = Run(data, size, false);
  fuzz::CheckDrawnAlike(remembered, direct, "0 direct, 1 and 2 through the back buffer");
  return 0;
}
