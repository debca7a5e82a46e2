/*
 * Turns a fill's kind, two colours and optional image into pixels on a graphics. Paint is the
 * entry: it has MakeBrush build a brush for the kinds that use one, then fills the rectangle,
 * hands over to PaintImage or fills the path, records the resulting status and deletes the brush.
 * PaintImage gets its bitmap from the image source, places it with ImageDestination and then
 * shifts it with AdjustImageRects. No state is kept between calls apart from the interpolation
 * mode left in the graphics.
 */
#include "gauge/fill.h"

#include "gauge/smoothing_scope.h"

namespace GaugeV3 {

using namespace Gdiplus;

namespace {

// The band blend: color1 at both edges, color2 along the middle.
constexpr REAL kBandFactors[5] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
// Positions run across the gradient and pair with the factors by index: at 0.15 the factor is
// 0.25, and at 0.3 the colours are mixed half and half.
constexpr REAL kBandPositions[5] = {0.0f, 0.3f, 0.5f, 0.7f, 1.0f};

// The range test relies on the four band kinds being numbered 7 to 10 without a gap.
bool IsBand(std::int32_t kind) {
  return kind >= FillBandHorizontal && kind <= FillBandForwardDiagonal;
}

bool IsLinear(std::int32_t kind) {
  return kind == FillLinearHorizontal || kind == FillLinearVertical ||
         kind == FillLinearBackwardDiagonal || kind == FillLinearForwardDiagonal || IsBand(kind);
}

// The kinds are listed one by one because FillBounds (102) lies between them and is no image.
bool IsImage(std::int32_t kind) {
  return kind == FillImageFit || kind == FillImageStretch || kind == FillImageCenter;
}

// Kinds 4 and 9 take the backward diagonal and 5 and 10 the forward one, the reverse of the
// order of the two modes.
LinearGradientMode ModeOf(std::int32_t kind) {
  switch (kind) {
    case FillLinearHorizontal:
    case FillBandHorizontal:
      return LinearGradientModeHorizontal;
    case FillLinearVertical:
    case FillBandVertical:
      return LinearGradientModeVertical;
    case FillLinearBackwardDiagonal:
    case FillBandBackwardDiagonal:
      return LinearGradientModeBackwardDiagonal;
    // Covers kinds 5 and 10; MakeBrush calls this for linear kinds alone, so no other kind ends up
    // here.
    default:
      return LinearGradientModeForwardDiagonal;
  }
}

GpPath* HandleOf(GraphicsPath* path) { return path != nullptr ? path->handle : nullptr; }

}  // namespace

// The copy points to the same image source. A derived class has to override this, or its clones
// are plain GFill objects.
GFill* GFill::Clone() const { return new GFill(*this); }

Brush* GFill::MakeBrush(GraphicsPath* path, const RectF& gradientRect) const {
  // FillBounds has no brush among the kinds; it fills its rectangle with color1.
  if (kind != FillSolid && kind != FillBounds && kind != FillPathGradient && !IsLinear(kind)) {
    return nullptr;
  }
  Brush* brush = new Brush;
  if (brush == nullptr) return nullptr;
  if (kind == FillSolid || kind == FillBounds) {
    brush->SetStatus(GdipCreateSolidFill(color1, &brush->handle));
  } else if (IsLinear(kind)) {
    brush->SetStatus(GdipCreateLineBrushFromRect(&gradientRect, color1, color2, ModeOf(kind),
                                                 WrapModeTile, &brush->handle));
    if (IsBand(kind)) {
      // Replaces the plain run from color1 to color2, so it must follow the creation of the line
      // brush.
      brush->SetStatus(GdipSetLineBlend(brush->handle, kBandFactors, kBandPositions, 5));
    }
  } else {
    brush->SetStatus(GdipCreatePathGradientFromPath(HandleOf(path), &brush->handle));
    brush->SetStatus(GdipSetPathGradientCenterColor(brush->handle, color2));
    // The gradient rectangle is grown evenly on all sides, so its middle is also the middle of the
    // shape's bounds.
    const PointF center{gradientRect.X + gradientRect.Width * 0.5f,
                        gradientRect.Y + gradientRect.Height * 0.5f};
    brush->SetStatus(GdipSetPathGradientCenterPoint(brush->handle, &center));
    INT count = 0;
    brush->SetStatus(GdipGetPathGradientPointCount(brush->handle, &count));
    if (count <= 0) {
      brush->SetStatus(InvalidParameter);
    } else {
      INT one = 1;  // one colour for every point of the outline
      brush->SetStatus(GdipSetPathGradientSurroundColorsWithCount(brush->handle, &color1, &one));
    }
  }
  return brush;
}

void GFill::Paint(Graphics* graphics, GraphicsPath* path, const RectF& bounds) const {
  if (graphics == nullptr) return;
  GpGraphics* g = graphics->handle;
  // One pixel larger on each side: bounds (10, 20, 100, 50) give (9, 19, 102, 52). The line brush
  // tiles, so pixels on the very edge of the shape would otherwise take the colour of the next
  // tile.
  const RectF gradientRect(bounds.X - 1.0f, bounds.Y - 1.0f, bounds.Width + 2.0f,
                           bounds.Height + 2.0f);
  Brush* brush = MakeBrush(path, gradientRect);
  GpBrush* brushHandle = brush != nullptr ? brush->handle : nullptr;
  Status status = Ok;
  if (kind == FillBounds) {
    // The scope ends with this branch, so the old mode is back before the fill's own status is
    // recorded below.
    const SmoothingScope aliased(*graphics, SmoothingModeDefault);
    status = GdipFillRectangle(g, brushHandle, bounds.X, bounds.Y, bounds.Width, bounds.Height);
  } else if (IsImage(kind)) {
    status = PaintImage(graphics, bounds);
  } else {
    // Kind 2 and unknown kinds have no brush: the platform refuses the fill and nothing is
    // drawn, which leaves InvalidParameter in the graphics.
    status = GdipFillPath(g, brushHandle, HandleOf(path));
  }
  graphics->SetStatus(status);
  delete brush;  // deletes the platform brush too
}

Status GFill::PaintImage(Graphics* graphics, const RectF& bounds) const {
  // The bitmap stays the source's and is not deleted here. Without a source or a bitmap nothing is
  // drawn and Paint records InvalidParameter.
  GBitmap* image = imageSource != nullptr ? imageSource->GetImage(imageKey) : nullptr;
  if (image == nullptr || image->bitmap == nullptr) return InvalidParameter;
  const auto imgWidth = static_cast<REAL>(image->GetWidth());
  const auto imgHeight = static_cast<REAL>(image->GetHeight());
  RectF source(0.0f, 0.0f, imgWidth, imgHeight);
  RectF destination = ImageDestination(kind, imgWidth, imgHeight, bounds);
  AdjustImageRects(source, destination);

  GpGraphics* g = graphics->handle;
  const SmoothingScope aliased(*graphics, SmoothingModeDefault);
  // Left as it is afterwards, as the drawing code always has.
  if (kind != FillImageCenter) {
    graphics->SetStatus(GdipSetInterpolationMode(g, InterpolationModeHighQuality));
  }
  return GdipDrawImageRectRect(g, image->bitmap->handle, destination.X, destination.Y,
                               destination.Width, destination.Height, source.X, source.Y,
                               source.Width, source.Height, UnitPixel, nullptr, nullptr, nullptr);
}

RectF ImageDestination(std::int32_t kind, float imgWidth, float imgHeight, const RectF& bounds) {
  if (kind == FillImageStretch) return bounds;
  // An image larger than the bounds sticks out evenly: 120 wide in bounds 100 wide at X 0 starts
  // at -10.
  if (kind == FillImageCenter) {
    return RectF(bounds.X + (bounds.Width - imgWidth) * 0.5f,
                 bounds.Y + (bounds.Height - imgHeight) * 0.5f, imgWidth, imgHeight);
  }
  const float imgAspect = imgWidth / imgHeight;
  const float boundsAspect = bounds.Width / bounds.Height;
  // A 200 x 100 image in 100 x 100 bounds has aspect 2 against 1: it becomes 100 x 50, placed 25
  // down. A 100 x 200 image takes the other way and becomes 50 x 100, placed 25 to the right.
  if (boundsAspect < imgAspect) {  // the image is relatively wider
    const float h = bounds.Width / imgAspect;
    return RectF(bounds.X, bounds.Y + (bounds.Height - h) * 0.5f, bounds.Width, h);
  }
  const float w = imgAspect * bounds.Height;
  return RectF(bounds.X + (bounds.Width - w) * 0.5f, bounds.Y, w, bounds.Height);
}

void AdjustImageRects(RectF& source, RectF& destination) {
  // The scale comes from the final sizes, so the destination must be worked out first. Ten pixels
  // drawn 40 wide give 4 and move source.X from 0 to -1.2; a scale of exactly 1.5 takes the other
  // branch.
  const float sx = destination.Width / source.Width;
  if (sx > 1.5) {
    source.X -= 0.3f * sx;
  } else {
    source.X = static_cast<float>(source.X - 0.5);
    destination.X += 0.1f;
  }
  const float sy = destination.Height / source.Height;
  if (sy > 1.5) {
    source.Y -= 0.3f * sy;
  } else {
    source.Y = static_cast<float>(source.Y - 0.5);
    destination.Y += 0.1f;
  }
}

}  // namespace GaugeV3
