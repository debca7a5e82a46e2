// GFill: how the inside of a shape is painted (a solid colour, a linear, band or path
// gradient, or an image placed in the shape's rectangle). It holds only the description:
// Paint makes its brush for the one call and deletes it again, so a fill may be changed
// between calls and paint any number of shapes. It owns nothing, not its image source either.
#pragma once

#include <cstdint>

#include "gauge/bitmap.h"
#include "gauge/fill_kind.h"
#include "platform/gdiplus/gdiplus.h"

#pragma GCC visibility push(default)

namespace GaugeV3 {

// Where the image kinds get their images. The source keeps owning the bitmaps it returns
// and must outlive the fills that point to it.
class GImageSource {
 public:
  virtual ~GImageSource() = default;
  // The image for `key`, holding a bitmap; null when the source has none.
  virtual GBitmap* GetImage(double key) = 0;
};

class GFill {
 public:
  GFill() = default;
  // Virtual because Clone hands out copies that may be deleted through a GFill pointer.
  virtual ~GFill() = default;

  // A new fill with the same fields, owned by the caller.
  virtual GFill* Clone() const;
  // Paints the shape whose outline is `path` and whose rectangle is `bounds`. Failures are
  // recorded in the wrappers of the objects whose calls failed; nothing else is changed.
  void Paint(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path,
             const Gdiplus::RectF& bounds) const;

  std::int32_t kind = FillLinearForwardDiagonal;  // a FillKind
  Gdiplus::ARGB color1 = 0xFFFF0000;
  Gdiplus::ARGB color2 = 0xFF0000FF;
  GImageSource* imageSource = nullptr;
  double imageKey = 0.0;

 private:
  // The brush of the first step of Paint; null for kinds without one, or without memory.
  Gdiplus::Brush* MakeBrush(Gdiplus::GraphicsPath* path, const Gdiplus::RectF& gradientRect) const;
  Gdiplus::Status PaintImage(Gdiplus::Graphics* graphics, const Gdiplus::RectF& bounds) const;
};

// Where an image of imgWidth x imgHeight pixels goes in `bounds` for the image kinds:
// FillImageFit fits it with its aspect kept and centred, FillImageStretch covers the bounds,
// FillImageCenter centres it at its own size.
Gdiplus::RectF ImageDestination(std::int32_t kind, float imgWidth, float imgHeight,
                                const Gdiplus::RectF& bounds);
// Moves the source and destination rectangles by fractions of a pixel, one axis at a time,
// to make up for where the platform samples image pixels; sizes are kept. cairo samples
// source and target alike at pixel centres, so on it the shifts compensate for nothing: at
// a scale of 1 the image lands 0.6 of a pixel right of and below its destination corner.
void AdjustImageRects(Gdiplus::RectF& source, Gdiplus::RectF& destination);

}  // namespace GaugeV3

#pragma GCC visibility pop
