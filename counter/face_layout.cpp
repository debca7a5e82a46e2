#include "counter/face_layout.h"

#include <algorithm>

#include "gauge/position.h"

namespace {

// The split of the frame into two rings of equal width.
constexpr double kRingSplit = 0.5;

// A width x height rectangle centred on the centre of `around`.
Gdiplus::RectF Centered(const Gdiplus::RectF& around, double width, double height) {
  Position placed(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  placed.PlaceAt(placed.Width, placed.Height, around.X + around.Width * 0.5f,
                 around.Y + around.Height * 0.5f, AnchorCenter);
  return placed;
}

}  // namespace

FaceLayout ComputeFaceLayout(const Gdiplus::RectF& face, const CounterState& state) {
  FaceLayout layout{};
  layout.unit = std::min(face.Width, face.Height) / 100.0;
  const double unit = layout.unit;
  const double frame = state.margin * unit;

  layout.outer = face;
  layout.inner = Centered(face, face.Width - 2.0 * frame, face.Height - 2.0 * frame);
  const double half = frame * (1.0 - kRingSplit);
  layout.middle = Gdiplus::RectF(
      static_cast<float>(face.X + half), static_cast<float>(face.Y + half),
      static_cast<float>(face.Width - 2.0 * half), static_cast<float>(face.Height - 2.0 * half));

  const Gdiplus::RectF& inner = layout.inner;
  const double gap = state.cellGap * unit;
  const std::int32_t n = state.digitCount;
  // One cell takes the whole digit area as it is: adding a gap that no second cell needs and
  // taking it off again would lose the width to rounding once the gap dwarfs it.
  layout.cellWidth = n == 1 ? static_cast<double>(inner.Width) : (inner.Width + gap) / n - gap;
  const double windowWidth = layout.cellWidth - 2.0 * state.cellInsetX * unit;
  const double windowHeight = inner.Height - 2.0 * state.cellInsetY * unit;

  for (std::int32_t i = 0; i < n; ++i) {
    const double cellX = inner.X + i * (layout.cellWidth + gap);
    const Gdiplus::RectF cell(static_cast<float>(cellX), inner.Y,
                              static_cast<float>(layout.cellWidth), inner.Height);
    layout.windows.push_back(Centered(cell, windowWidth, windowHeight));
    if (i + 1 < n) {
      Position gapRect(0.0f, 0.0f, static_cast<float>(gap), inner.Height);
      gapRect.PlaceAt(gapRect.Width, gapRect.Height, static_cast<float>(cellX + layout.cellWidth),
                      inner.Y, AnchorTopLeft);
      layout.gaps.push_back(gapRect);
    }
  }
  return layout;
}

std::vector<StripGlyph> VisibleStripGlyphs(double position, float windowWidth, float windowHeight) {
  constexpr int kStripEntries = 11;  // 0 to 9, then 0 again so that 9 rolls on without a jump
  const float h = windowHeight;
  // The position goes to single precision before it is scaled, like every other edge of the
  // strip: a position within half a float of a whole digit shows that digit exactly.
  const float top = static_cast<float>(position) * h;
  const float bottom = top + h;
  auto inBand = [h](float edge, float bandTop) { return bandTop <= edge && edge <= bandTop + h; };

  std::vector<StripGlyph> glyphs;
  for (int k = 0; k < kStripEntries; ++k) {
    const float bandTop = static_cast<float>(k) * h;
    if (inBand(top, bandTop) || inBand(bottom, bandTop)) {
      glyphs.push_back({k % 10, windowWidth * 0.5f, h * 0.5f - (top - bandTop)});
    }
  }
  return glyphs;
}
