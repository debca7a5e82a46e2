// Bitmaps, and drawing them onto a context.
#include <new>

#include "platform/gdiplus/gp_objects.h"

namespace Gdiplus {
namespace {

cairo_filter_t FilterFor(InterpolationMode mode) {
  switch (mode) {
    case InterpolationModeNearestNeighbor:
      return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQuality:
    case InterpolationModeBicubic:
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic:
      return CAIRO_FILTER_GOOD;
    default:
      return CAIRO_FILTER_BILINEAR;
  }
}

}  // namespace

Status GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* target, GpBitmap** bitmap) {
  if (!detail::Started()) return GdiplusNotInitialized;
  if (bitmap == nullptr) return InvalidParameter;
  *bitmap = nullptr;
  if (Status status = CheckGraphics(target); status != Ok) return status;
  if (width <= 0 || height <= 0) return InvalidParameter;
  // Beyond cairo's largest side the surface would be made in an error state.
  if (width > detail::kMaxImageSide || height > detail::kMaxImageSide) return ValueOverflow;
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                     cairo_surface_destroy);
  // cairo clears a new image surface: the bitmap starts fully transparent.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return OutOfMemory;
  GpBitmap* made = new (std::nothrow) GpBitmap;
  if (made == nullptr) return OutOfMemory;
  made->surface = std::move(surface);
  made->width = static_cast<UINT>(width);
  made->height = static_cast<UINT>(height);
  *bitmap = made;
  return Ok;
}

Status GdipGetImageWidth(GpImage* image, UINT* width) {
  if (!detail::Started()) return GdiplusNotInitialized;
  if (image == nullptr || width == nullptr) return InvalidParameter;
  *width = image->width;
  return Ok;
}

Status GdipGetImageHeight(GpImage* image, UINT* height) {
  if (!detail::Started()) return GdiplusNotInitialized;
  if (image == nullptr || height == nullptr) return InvalidParameter;
  *height = image->height;
  return Ok;
}

Status GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width,
                         REAL height) {
  if (image == nullptr) return detail::Started() ? InvalidParameter : GdiplusNotInitialized;
  return GdipDrawImageRectRect(graphics, image, x, y, width, height, 0.0f, 0.0f,
                               static_cast<REAL>(image->width), static_cast<REAL>(image->height),
                               UnitPixel, nullptr, nullptr, nullptr);
}

Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty,
                             REAL dstwidth, REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth,
                             REAL srcheight, Unit srcUnit, const GpImageAttributes* imageAttributes,
                             DrawImageAbort callback, void* /*callbackData*/) {
  if (Status status = CheckDrawable(graphics); status != Ok) return status;
  if (image == nullptr) return InvalidParameter;
  if (!detail::AllFinite({dstx, dsty, dstwidth, dstheight, srcx, srcy, srcwidth, srcheight})) {
    return InvalidParameter;
  }
  if (srcUnit != UnitPixel || imageAttributes != nullptr || callback != nullptr) {
    return NotImplemented;
  }
  // A source of no size has no pixels to scale from.
  if (srcwidth == 0.0f || srcheight == 0.0f) return InvalidParameter;
  if (dstwidth == 0.0f || dstheight == 0.0f) return Ok;

  DrawScope scope(*graphics);
  cairo_t* cairo = graphics->cairo;
  PatternPtr pattern(cairo_pattern_create_for_surface(image->surface.get()), cairo_pattern_destroy);
  // The pattern matrix maps the destination rectangle onto the source rectangle.
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, srcx, srcy);
  cairo_matrix_scale(&matrix, static_cast<double>(srcwidth) / dstwidth,
                     static_cast<double>(srcheight) / dstheight);
  cairo_matrix_translate(&matrix, -static_cast<double>(dstx), -static_cast<double>(dsty));
  cairo_pattern_set_matrix(pattern.get(), &matrix);
  cairo_pattern_set_filter(pattern.get(), FilterFor(graphics->interpolation));
  // Edge pixels are repeated outward so that sampling near the border does not fade into
  // transparency; the destination rectangle clips what lies beyond.
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
  cairo_set_source(cairo, pattern.get());
  cairo_rectangle(cairo, dstx, dsty, dstwidth, dstheight);
  cairo_fill(cairo);
  return Ok;
}

Status GdipDisposeImage(GpImage* image) {
  if (!detail::Started()) return GdiplusNotInitialized;
  if (image == nullptr) return InvalidParameter;
  delete image;
  return Ok;
}

}  // namespace Gdiplus
