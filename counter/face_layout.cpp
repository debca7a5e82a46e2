#include "counter/face_layout.h"

#include <algorithm>
#include <string>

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
  const std::int32_t integerCount = n - state.decimalCount;
  const NumberFormat& format = state.format;

  // The format's cells in order, each with its share of a wheel's cell and gap; their widths
  // follow once the wheels' is known.
  struct Planned {
    FaceCellKind kind;
    std::string text;
    std::int32_t beforeWheel;  // the wheel it stands left of; n after the last
    double share;
  };
  std::vector<Planned> planned;
  const auto plan = [&planned](FaceCellKind kind, const std::string& text, std::int32_t before,
                               double share) {
    planned.push_back({kind, text, before, share * static_cast<double>(CharacterCount(text))});
  };
  if (format.sign != SignMode::kHidden) planned.push_back({FaceCellKind::kSign, {}, 0, kSignShare});
  if (!format.prefix.empty()) {
    plan(FaceCellKind::kPrefix, format.prefix, 0, kAffixShare);
    planned.back().share = std::max(planned.back().share, kSignShare);
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    if (!format.groupSeparator.empty() && i < integerCount && (integerCount - i) % 3 == 0) {
      plan(FaceCellKind::kGroupSeparator, format.groupSeparator, i, kMarkShare);
    }
    if (!format.decimalMark.empty() && i == integerCount && state.decimalCount > 0) {
      plan(FaceCellKind::kDecimalMark, format.decimalMark, i, kMarkShare);
    }
  }
  if (!format.suffix.empty()) {
    plan(FaceCellKind::kSuffix, format.suffix, n, kAffixShare);
    planned.back().share = std::max(planned.back().share, kSignShare);
  }
  double shares = n;
  for (const Planned& cell : planned) shares += cell.share;

  // One cell takes the whole digit area as it is: adding a gap that no second cell needs and
  // taking it off again would lose the width to rounding once the gap dwarfs it.
  layout.cellWidth = n == 1 && planned.empty() ? static_cast<double>(inner.Width)
                                               : (inner.Width + gap) / shares - gap;
  const double windowWidth = layout.cellWidth - 2.0 * state.cellInsetX * unit;
  const double windowHeight = inner.Height - 2.0 * state.cellInsetY * unit;

  double extra = 0.0;  // the format cells' widths and gaps left of where the next cell goes
  auto next = planned.begin();
  const auto placeCellsBefore = [&](std::int32_t wheel) {
    for (; next != planned.end() && next->beforeWheel == wheel; ++next) {
      const double width = std::max(0.0, next->share * (layout.cellWidth + gap) - gap);
      const double x = inner.X + wheel * (layout.cellWidth + gap) + extra;
      layout.cells.push_back(
          {next->kind,
           Gdiplus::RectF(static_cast<float>(x), inner.Y, static_cast<float>(width), inner.Height),
           next->text, static_cast<std::size_t>(std::max(wheel - 1, 0))});
      extra += width + gap;
    }
  };
  for (std::int32_t i = 0; i < n; ++i) {
    placeCellsBefore(i);
    const double cellX = inner.X + i * (layout.cellWidth + gap) + extra;
    const Gdiplus::RectF cell(static_cast<float>(cellX), inner.Y,
                              static_cast<float>(layout.cellWidth), inner.Height);
    layout.windows.push_back(Centered(cell, windowWidth, windowHeight));
    const bool markFollows = next != planned.end() && next->beforeWheel == i + 1;
    if (i + 1 < n && !markFollows) {
      Position gapRect(0.0f, 0.0f, static_cast<float>(gap), inner.Height);
      gapRect.PlaceAt(gapRect.Width, gapRect.Height, static_cast<float>(cellX + layout.cellWidth),
                      inner.Y, AnchorTopLeft);
      layout.gaps.push_back(gapRect);
    }
  }
  placeCellsBefore(n);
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
