#include "counter/counter_face.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "counter/face_layout.h"
#include "counter/face_style.h"
#include "counter/number_format.h"
#include "gauge/bitmap.h"
#include "gauge/fill.h"
#include "gauge/font.h"
#include "gauge/shape.h"
#include "gauge/smoothing_scope.h"
#include "platform/win/desktop.h"
#include "platform/win/system.h"

using namespace win;

using namespace Gdiplus;
using namespace GaugeV3;

namespace {

// The most bytes of wheel strips a keeper holds for one face: those of a face of 1920 x 480 device
// pixels, and some.
constexpr double kLargestKeptStrips = 8 << 20;

// How much of its cell's width a format cell's text takes at most.
constexpr float kTextShare = 0.85f;

// The fill a style gives; where it gives none, a new GFill's own kind and colours.
GFill MakeFill(const std::optional<StyleFill>& given) {
  GFill fill;
  if (given) {
    fill.kind = given->kind;
    fill.color1 = given->color1;
    fill.color2 = given->color2;
  }
  return fill;
}

// Truncation toward zero into an int that saturates instead of being undefined for values
// out of range; NaN gives 0. Windows of absurd sizes then make bitmaps the platform refuses.
INT TruncatedInt(double value) {
  if (std::isnan(value)) return 0;
  const double limit = std::numeric_limits<INT>::max();
  return static_cast<INT>(std::clamp(std::trunc(value), -limit, limit));
}

std::unique_ptr<GShape> MakeShape(const FaceStyle& style, const RectF& rect) {
  if (style.cornerRadius) {
    return std::make_unique<GShapeRoundRect>(rect.X, rect.Y, rect.Width, rect.Height,
                                             *style.cornerRadius);
  }
  return std::make_unique<GShapeRect>(rect);
}

void PaintShape(Graphics* graphics, const GShape& shape, const GFill& fill) {
  GraphicsPath* path = shape.CreatePath();
  fill.Paint(graphics, path, shape);
  delete path;
}

RectF Inset(const RectF& rect, float by) {
  return RectF(rect.X + by, rect.Y + by, rect.Width - 2 * by, rect.Height - 2 * by);
}

void DrawFaceFrame(const CounterState& state, Graphics* graphics, const RectF& face, double margin,
                   double unit) {
  const FaceStyle& style = FaceStyleOf(state.style);
  GFill frameFill = MakeFill(style.frame);
  const GFill areaFill = MakeFill(style.digitArea);

  const float frame = static_cast<float>(margin) * static_cast<float>(unit);
  const RectF& outer = face;
  const RectF middle = Inset(outer, frame * (1.0f - 0.5f));
  const RectF inner = Inset(middle, frame * 0.5f);

  std::optional<SmoothingScope> antialiased;
  if (style.cornerRadius) antialiased.emplace(*graphics, SmoothingModeHighQuality);
  PaintShape(graphics, *MakeShape(style, outer), frameFill);
  std::swap(frameFill.color1, frameFill.color2);
  PaintShape(graphics, *MakeShape(style, middle), frameFill);
  PaintShape(graphics, *MakeShape(style, inner), areaFill);
}

void DrawCellBackground(const CounterState& state, Graphics* graphics, std::int32_t isDecimal,
                        const RectF& window) {
  const std::optional<StyleFill>& drum = FaceStyleOf(state.style).decimalDrum;
  if (!drum || isDecimal == 0) return;
  PaintShape(graphics, GShapeRect(window), MakeFill(drum));
}

// Draws the digits a wheel shows at `position` on a new strip of its window's size.
void DrawStrip(GBitmap& strip, double position, bool blankZero, const RectF& window,
               const GFont& font) {
  // The strip is up to a pixel larger than the window, so a digit may show one pixel beyond
  // the window's right and bottom edges; the strip's own edges cut the digits off.
  strip.Create(TruncatedInt(window.Width + 1.0), TruncatedInt(window.Height + 1.0));
  if (!strip.IsDrawable()) return;  // nothing to draw on

  Graphics* stripGraphics = new Graphics;
  if (stripGraphics == nullptr) return;
  stripGraphics->SetStatus(
      GdipGetImageGraphicsContext(strip.bitmap->handle, &stripGraphics->handle));
  stripGraphics->SetStatus(GdipSetSmoothingMode(stripGraphics->handle, SmoothingModeDefault));
  for (const StripGlyph& glyph : VisibleStripGlyphs(position, window.Width, window.Height)) {
    if (blankZero && glyph.digit == 0) continue;
    const wchar_t text[] = {static_cast<wchar_t>(L'0' + glyph.digit), L'\0'};
    font.DrawString(stripGraphics, text, glyph.x, glyph.y, 0.0);
  }
  delete stripGraphics;
}

void DrawGapLine(const CounterState& state, Graphics* graphics, const RectF& gap) {
  const std::optional<StyleGapLines>& lines = FaceStyleOf(state.style).gapLines;
  if (!lines) return;
  Pen* pen = new Pen;
  if (pen != nullptr)
    pen->SetStatus(GdipCreatePen1(lines->color, lines->penWidth, UnitWorld, &pen->handle));
  const float inset = lines->inset * gap.Height;
  graphics->SetStatus(GdipDrawLine(graphics->handle, pen != nullptr ? pen->handle : nullptr, gap.X,
                                   gap.Y + inset, gap.X, gap.Y + gap.Height - inset));
  delete pen;
}

void FillBackground(Graphics* graphics, const RectF& face) {
  // The system colour is 0x00BBGGRR; the brush wants opaque 0xFFRRGGBB.
  const COLORREF system = GetSysColor(COLOR_BTNFACE);
  const ARGB color =
      0xFF000000u | (system & 0xFFu) << 16 | (system & 0xFF00u) | (system >> 16 & 0xFFu);
  SolidBrush* brush = new SolidBrush;
  if (brush != nullptr) brush->SetStatus(GdipCreateSolidFill(color, &brush->handle));
  graphics->SetStatus(GdipFillRectangle(graphics->handle,
                                        brush != nullptr ? brush->handle : nullptr, face.X, face.Y,
                                        face.Width, face.Height));
  delete brush;
}

// A font like `digits` whose every text fits into `width` with a little room on either side, so
// that no text touches its neighbours or the frame: the digits' own, or lower.
std::unique_ptr<GFont> FittedFont(const GFont& digits, Graphics* graphics,
                                  std::initializer_list<std::wstring> texts, float width) {
  auto font = std::make_unique<GFont>(digits);
  font->CreateFontAndBrush(graphics);
  float widest = 0.0f;
  float height = 0.0f;
  for (const std::wstring& text : texts) {
    RectF box(0, 0, 0, 0);
    font->MeasureString(graphics, text.c_str(), 0.0f, 0.0f, 0.0, &box);
    widest = std::max(widest, box.Width);
    height = box.Height;
  }
  const float room = width * kTextShare;
  if (room < widest) {
    font->ReleaseFontAndBrush();
    font->height = TruncatedInt(room * height / widest);
    font->CreateFontAndBrush(graphics);
  }
  return font;
}

// Everything a strip's pixels depend on but its font's face name: it is drawn again when any of
// it changes.
struct StripKey {
  float windowWidth, windowHeight;
  std::uint64_t position;  // its bits, so that a NaN position is the same as itself
  bool blankZero;
  int scale;  // the screen's, for which the strip's bitmap is made
  ARGB color;
  std::int32_t height, weight;
  bool operator==(const StripKey&) const = default;
};

}  // namespace

struct WheelStrips::Strip {
  std::optional<StripKey> drawnFor;
  std::wstring faceName;  // of the font it was drawn with
  GBitmap bitmap;
};

WheelStrips::WheelStrips() = default;
WheelStrips::~WheelStrips() = default;

BaseLook LookOfBase(const CounterState& state) {
  const bool grouped = !state.format.groupSeparator.empty();
  return {ShownSign(state), grouped ? LeadingBlankWheels(state) : 0};
}

std::vector<WheelLook> LookOfWheels(const CounterState& state) {
  const std::size_t integerCount =
      static_cast<std::size_t>(std::max(state.digitCount - state.decimalCount, 0));
  const std::size_t leadingBlank = LeadingBlankWheels(state);
  std::vector<WheelLook> looks;
  for (std::size_t i = 0; i < state.wheels.size(); ++i) {
    const DigitWheel& wheel = *state.wheels[i];
    const bool blankZero =
        state.format.blankLeadingZeros && i + 1 < integerCount && i <= leadingBlank;
    looks.push_back({wheel.position, wheel.isDecimal, blankZero});
  }
  return looks;
}

CounterFacePainter::CounterFacePainter(const RectF& face, CounterState& state, Graphics* graphics)
    : CounterFacePainter(face, state, graphics, nullptr) {}

CounterFacePainter::CounterFacePainter(const RectF& face, CounterState& state, Graphics* graphics,
                                       WheelStrips* strips)
    : state_(state), face_(face), strips_(strips) {
  FaceLayout layout = ComputeFaceLayout(face, state);
  unit_ = layout.unit;
  gaps_ = std::move(layout.gaps);
  if (const std::optional<StyleDigitColors>& digits = FaceStyleOf(state.style).digitColors) {
    state.colors[4] = digits->integer;
    state.colors[5] = digits->decimal;
  }

  // Both fonts fit a "0" into the window: at the window's height, or lower when the zero
  // would be wider than the window.
  const RectF& window0 = layout.windows.front();
  integerFont_.color = state.colors[4];
  integerFont_.height = TruncatedInt(window0.Height);
  integerFont_.CreateFontAndBrush(graphics);
  RectF zero(0, 0, 0, 0);
  integerFont_.MeasureString(graphics, L"0", 0.0f, 0.0f, 0.0, &zero);
  if (window0.Width < zero.Width) {
    integerFont_.ReleaseFontAndBrush();
    integerFont_.height = TruncatedInt(window0.Width * zero.Height / zero.Width);
    integerFont_.CreateFontAndBrush(graphics);
  }
  decimalFont_.color = state.colors[5];
  decimalFont_.height = integerFont_.height;
  decimalFont_.CreateFontAndBrush(graphics);

  textY_ = window0.Y + window0.Height * 0.5f;
  cells_ = std::move(layout.cells);
  for (const FaceCell& cell : cells_) {
    cellFonts_.push_back(
        cell.kind == FaceCellKind::kSign
            ? FittedFont(integerFont_, graphics, {WideText(kMinusSign), WideText(kPlusSign)},
                         cell.rect.Width)
            : FittedFont(integerFont_, graphics, {WideText(cell.text)}, cell.rect.Width));
  }

  layout.windows.resize(std::min(layout.windows.size(), state.wheels.size()));
  windows_ = std::move(layout.windows);
  if (strips_ == nullptr) return;
  // A face whose strips would take more than kLargestKeptStrips keeps none: they are drawn anew
  // each time, as without a keeper.
  double bytes = 0.0;
  const double scale = DesktopScale();
  for (const RectF& window : windows_) {
    bytes +=
        4.0 * TruncatedInt(window.Width + 1.0) * TruncatedInt(window.Height + 1.0) * scale * scale;
  }
  std::vector<std::unique_ptr<WheelStrips::Strip>>& kept = strips_->strips_;
  if (bytes > kLargestKeptStrips) {
    kept.clear();
    strips_ = nullptr;
    return;
  }
  kept.resize(windows_.size());
  for (auto& strip : kept) {
    if (strip == nullptr) strip = std::make_unique<WheelStrips::Strip>();
  }
}

CounterFacePainter::~CounterFacePainter() {
  integerFont_.ReleaseFontAndBrush();
  decimalFont_.ReleaseFontAndBrush();
  for (const auto& font : cellFonts_) font->ReleaseFontAndBrush();
}

void CounterFacePainter::DrawBase(Graphics* graphics) const {
  FillBackground(graphics, face_);
  DrawFaceFrame(state_, graphics, face_, state_.margin, unit_);
  const BaseLook look = LookOfBase(state_);
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const FaceCell& cell = cells_[i];
    const float x = cell.rect.X + cell.rect.Width * 0.5f;
    if (cell.kind == FaceCellKind::kSign) {
      if (look.sign == SignShown::kNone) continue;
      const std::wstring sign = WideText(look.sign == SignShown::kMinus ? kMinusSign : kPlusSign);
      cellFonts_[i]->DrawString(graphics, sign.c_str(), x, textY_, 0.0);
      continue;
    }
    if (cell.kind == FaceCellKind::kGroupSeparator && cell.afterWheel < look.hiddenSeparators) {
      continue;
    }
    cellFonts_[i]->DrawString(graphics, WideText(cell.text).c_str(), x, textY_, 0.0);
  }
}

void CounterFacePainter::DrawWheel(std::size_t index, Graphics* graphics) const {
  const WheelLook look = LookOfWheels(state_)[index];
  const RectF& window = windows_[index];
  DrawCellBackground(state_, graphics, look.isDecimal, window);
  const GFont& font = look.isDecimal != 0 ? decimalFont_ : integerFont_;
  GBitmap made;
  GBitmap* strip = &made;
  if (strips_ == nullptr) {
    DrawStrip(made, look.position, look.blankZero, window, font);
  } else {
    WheelStrips::Strip& kept = *strips_->strips_[index];
    const StripKey key{window.Width,   window.Height,  std::bit_cast<std::uint64_t>(look.position),
                       look.blankZero, DesktopScale(), font.color,
                       font.height,    font.weight};
    if (kept.drawnFor != key || kept.faceName != font.faceName || !kept.bitmap.IsDrawable()) {
      DrawStrip(kept.bitmap, look.position, look.blankZero, window, font);
      kept.drawnFor = key;
      kept.faceName = font.faceName;
    }
    strip = &kept.bitmap;
  }
  if (strip->IsDrawable()) strip->DrawAt(graphics, window.X, window.Y);
}

void CounterFacePainter::DrawLines(Graphics* graphics) const {
  for (const RectF& gap : gaps_) DrawGapLine(state_, graphics, gap);
}

std::vector<RectF> CounterFacePainter::LineBoxes() const {
  const std::optional<StyleGapLines>& lines = FaceStyleOf(state_.style).gapLines;
  std::vector<RectF> boxes;
  if (!lines) return boxes;
  for (const RectF& gap : gaps_) {
    const float inset = lines->inset * gap.Height;
    boxes.emplace_back(gap.X - lines->penWidth / 2, gap.Y + inset - lines->penWidth / 2,
                       lines->penWidth, gap.Height - 2 * inset + lines->penWidth);
  }
  return boxes;
}

void DrawCounterFace(const RectF& face, CounterState& state, Graphics* graphics) {
  DrawCounterFace(face, state, graphics, nullptr);
}

void DrawCounterFace(const RectF& face, CounterState& state, Graphics* graphics,
                     WheelStrips* strips) {
  const CounterFacePainter painter(face, state, graphics, strips);
  painter.DrawBase(graphics);
  for (std::size_t i = 0; i < painter.WheelCount(); ++i) painter.DrawWheel(i, graphics);
  painter.DrawLines(graphics);
}
