// Bitmaps, and drawing them onto a context.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/gdiplus/bitmap_content.h"
#include "platform/gdiplus/door.h"
#include "platform/gdiplus/gp_objects.h"
#include "platform/gdiplus/session.h"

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

// A box of whole pixels, right and bottom exclusive.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

// The smallest box holding every pixel of the image surface that is not fully transparent.
PixelBox InkedPixels(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(data + y * stride); };
  // A row is empty when its first pixel is and every pixel equals the next: one memcmp.
  auto rowEmpty = [&](int y) {
    const std::uint32_t* pixels = row(y);
    return pixels[0] == 0 &&
           std::memcmp(pixels, pixels + 1, (width - 1) * sizeof(std::uint32_t)) == 0;
  };
  PixelBox box;
  while (box.top < height && rowEmpty(box.top)) ++box.top;
  if (box.top == height) return {};
  box.bottom = height;
  while (rowEmpty(box.bottom - 1)) --box.bottom;
  // Each row needs looking at only up to the columns already known to be inked, which ends
  // at once for an opaque image.
  box.left = width;
  for (int y = box.top; y < box.bottom; ++y) {
    const std::uint32_t* pixels = row(y);
    int left = 0;
    while (left < box.left && pixels[left] == 0) ++left;
    int right = width;
    while (right > box.right && pixels[right - 1] == 0) --right;
    box.left = std::min(box.left, left);
    box.right = std::max(box.right, right);
  }
  return box;
}

// Whether the image lands on the target pixel for pixel, only moved: no scaling or turning in
// the world transform or between the rectangles.
bool OnlyMoves(cairo_t* cairo, REAL dstwidth, REAL dstheight, REAL srcwidth, REAL srcheight) {
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  return matrix.xx == 1.0 && matrix.yy == 1.0 && matrix.xy == 0.0 && matrix.yx == 0.0 &&
         dstwidth > 0.0f && dstheight > 0.0f && dstwidth == srcwidth && dstheight == srcheight;
}

// The matrix that maps the destination rectangle onto the source rectangle.
cairo_matrix_t DestinationOntoSource(const RectF& destination, const RectF& source) {
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, source.X, source.Y);
  cairo_matrix_scale(&matrix, static_cast<double>(source.Width) / destination.Width,
                     static_cast<double>(source.Height) / destination.Height);
  cairo_matrix_translate(&matrix, -static_cast<double>(destination.X),
                         -static_cast<double>(destination.Y));
  return matrix;
}

// Fills the rectangle from (left, top) to (right, bottom) of the destination with the source
// rectangle of the image mapped onto the destination rectangle.
void FillWithImage(cairo_t* cairo, cairo_surface_t* image, const RectF& destination,
                   const RectF& source, cairo_filter_t filter, double left, double top,
                   double right, double bottom) {
  PatternPtr pattern(cairo_pattern_create_for_surface(image), cairo_pattern_destroy);
  const cairo_matrix_t matrix = DestinationOntoSource(destination, source);
  cairo_pattern_set_matrix(pattern.get(), &matrix);
  cairo_pattern_set_filter(pattern.get(), filter);
  // Edge pixels are repeated outward so that sampling near the border does not fade into
  // transparency; the destination rectangle clips what lies beyond.
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
  cairo_set_source(cairo, pattern.get());
  cairo_rectangle(cairo, left, top, right - left, bottom - top);
  cairo_fill(cairo);
}

// Draws the image with its pixels read as having no alpha, which they do not need: every one is
// opaque. Copied over a target, such an image is then put in place of the target's pixels,
// which pixman does several times faster than composing it over them, with the same result.
void FillWithOpaqueImage(cairo_t* cairo, cairo_surface_t* image, const RectF& destination,
                         const RectF& source, cairo_filter_t filter) {
  cairo_surface_flush(image);
  const SurfacePtr view(
      cairo_image_surface_create_for_data(cairo_image_surface_get_data(image), CAIRO_FORMAT_RGB24,
                                          cairo_image_surface_get_width(image),
                                          cairo_image_surface_get_height(image),
                                          cairo_image_surface_get_stride(image)),
      cairo_surface_destroy);
  const double scale = DeviceScaleOf(image);
  cairo_surface_set_device_scale(view.get(), scale, scale);
  FillWithImage(cairo, view.get(), destination, source, filter, destination.X, destination.Y,
                static_cast<double>(destination.X) + destination.Width,
                static_cast<double>(destination.Y) + destination.Height);
  // Whatever kept the view (a recording) takes its own copy of the pixels now, before the
  // image changes under it.
  cairo_surface_finish(view.get());
}

// A copy of a bitmap whose content is known, as the door's recipe describes it on a target
// pictures may stand in for. Only a copy owed to a bitmap is remembered (a wheel strip onto its
// back buffer): a back buffer copied onto a window is a new picture on every step of a roll,
// used once.
std::optional<detail::Described> DescribeCopy(GpGraphics& graphics, const GpImage& image,
                                              const RectF& destination, const RectF& source,
                                              cairo_filter_t filter,
                                              const detail::PictureTarget& target) {
  const detail::ContentKey* content = image.content->Known();
  if (content == nullptr || graphics.content == nullptr || graphics.content->Known() == nullptr) {
    return std::nullopt;
  }
  cairo_t* cairo = graphics.cairo;
  const double scale = target.scale;
  const cairo_matrix_t& matrix = target.matrix;
  // The device pixels the destination rectangle covers, within the target.
  const std::optional<detail::DeviceBox> box = detail::BoxWithinTarget(
      cairo, detail::MappedExtents(matrix, scale, destination.X, destination.Y, destination.Width,
                                   destination.Height));
  if (!box) return std::nullopt;
  return detail::Describe<detail::CopyKey>(
      *box, detail::CopyKey{*content, cairo_image_surface_get_width(image.surface.get()),
                            cairo_image_surface_get_height(image.surface.get()),
                            DeviceScaleOf(image.surface.get()), destination, source, filter, matrix,
                            cairo_get_antialias(cairo), scale, *box});
}

// Copies the source rectangle of the image onto the destination rectangle of `cairo`, the
// graphics' own context or a picture's.
Status Copy(cairo_t* cairo, const GpImage& image, const RectF& destination, const RectF& source,
            cairo_filter_t filter) {
  double left = destination.X, top = destination.Y;
  double right = left + destination.Width, bottom = top + destination.Height;
  // Copying an image over the target leaves the target as it was wherever the image is
  // transparent. An image that is only moved, sampled from at most a pixel away, changes no
  // target pixel further than that from its inked pixels: the copy is cut down to those, with
  // a margin that keeps every cut edge clear of what filtering and antialiasing reach. Every
  // pixel it does copy comes out as it would from the whole image; wheel strips, mostly
  // transparent, cost a fraction of their size this way.
  if (cairo_get_operator(cairo) == CAIRO_OPERATOR_OVER && filter != CAIRO_FILTER_GOOD &&
      OnlyMoves(cairo, destination.Width, destination.Height, source.Width, source.Height)) {
    // A back buffer onto its window.
    if (image.content != nullptr && image.content->Opaque()) {
      FillWithOpaqueImage(cairo, image.surface.get(), destination, source, filter);
      return Ok;
    }
    const PixelBox ink = InkedPixels(image.surface.get());
    if (ink.Empty()) return Ok;
    // The box is in the surface's device pixels; the copy is in the image's pixels.
    const double scale = DeviceScaleOf(image.surface.get());
    constexpr double kMargin = 2.0;
    const double dx = static_cast<double>(destination.X) - source.X;
    const double dy = static_cast<double>(destination.Y) - source.Y;
    left = std::max(left, dx + std::floor(ink.left / scale) - kMargin);
    top = std::max(top, dy + std::floor(ink.top / scale) - kMargin);
    right = std::min(right, dx + std::ceil(ink.right / scale) + kMargin);
    bottom = std::min(bottom, dy + std::ceil(ink.bottom / scale) + kMargin);
    if (right <= left || bottom <= top) return Ok;
  }
  FillWithImage(cairo, image.surface.get(), destination, source, filter, left, top, right, bottom);
  return Ok;
}

// Whether cairo can take the copy's matrix from the target's device pixels onto the image's,
// through the world transform and the rectangles: it hands it to its rasteriser in 16.16 fixed
// point, and a matrix beyond that range leaves the context in a sticky error that silently drops
// all later drawing. Copies scaled down so far, or placed so far out (by the rectangles or by the
// world transform) for their scale, are refused; every copy within the largest face stays inside.
bool CopyMatrixInRange(const GpGraphics& graphics, const GpImage& image, const RectF& destination,
                       const RectF& source) {
  constexpr double kMaxMatrixElement = 32767.0;
  cairo_matrix_t toImage;
  cairo_matrix_init_scale(&toImage, 1.0 / graphics.deviceScale, 1.0 / graphics.deviceScale);
  cairo_matrix_t toUser;
  cairo_matrix_multiply(&toUser, &graphics.world, &graphics.base);
  if (cairo_matrix_invert(&toUser) != CAIRO_STATUS_SUCCESS) return false;
  cairo_matrix_multiply(&toImage, &toImage, &toUser);
  const cairo_matrix_t rectangles = DestinationOntoSource(destination, source);
  cairo_matrix_multiply(&toImage, &toImage, &rectangles);
  const double imageScale = DeviceScaleOf(image.surface.get());
  cairo_matrix_t imagePixels;
  cairo_matrix_init_scale(&imagePixels, imageScale, imageScale);
  cairo_matrix_multiply(&toImage, &toImage, &imagePixels);
  for (double element : {toImage.xx, toImage.yx, toImage.xy, toImage.yy, toImage.x0, toImage.y0}) {
    if (!(std::fabs(element) <= kMaxMatrixElement)) return false;
  }
  return true;
}

// A transparent surface from the session's pool, or null when none has this size and scale.
SurfacePtr FromPool(int width, int height, double scale) {
  std::optional<SurfacePtr> found = detail::TheSession().pool.Take({width, height, scale});
  if (!found) return SurfacePtr(nullptr, cairo_surface_destroy);
  cairo_surface_t* surface = found->get();
  cairo_surface_flush(surface);
  std::memset(cairo_image_surface_get_data(surface), 0,
              static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * height);
  cairo_surface_mark_dirty(surface);
  return std::move(*found);
}

// Keeps the surface of a bitmap going away when nothing else holds it and it is small.
void ToPool(SurfacePtr& surface) {
  if (surface == nullptr || cairo_surface_get_reference_count(surface.get()) != 1) return;
  detail::Session& session = detail::TheSession();
  const std::size_t bytes =
      static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) *
      cairo_image_surface_get_height(surface.get());
  if (bytes > session.mechanisms.bounds.largestPooled) return;
  const detail::PoolKey key{cairo_image_surface_get_width(surface.get()),
                            cairo_image_surface_get_height(surface.get()),
                            DeviceScaleOf(surface.get())};
  session.pool.Add(key, std::move(surface), bytes);
}

}  // namespace

Status GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* target, GpBitmap** bitmap) {
  if (Status status = BeginCreation(bitmap); status != Ok) return status;
  if (Status status = CheckGraphics(target); status != Ok) return status;
  if (width <= 0 || height <= 0) return InvalidParameter;
  // The bitmap has the target's resolution: on a screen of scale 2 it holds twice the pixels
  // each way, so that copying it onto a window there is one to one in device pixels, while its
  // size and everything drawn on it stay in the pixels the caller asked for.
  const double scale = target->deviceScale;
  const double deviceWidth = std::ceil(width * scale);
  const double deviceHeight = std::ceil(height * scale);
  // Beyond cairo's largest side the surface would be made in an error state.
  if (deviceWidth > detail::kMaxImageSide || deviceHeight > detail::kMaxImageSide) {
    return ValueOverflow;
  }
  SurfacePtr surface =
      FromPool(static_cast<int>(deviceWidth), static_cast<int>(deviceHeight), scale);
  if (surface == nullptr) {
    surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(deviceWidth),
                                             static_cast<int>(deviceHeight)));
    // cairo clears a new image surface: the bitmap starts fully transparent.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return OutOfMemory;
    cairo_surface_set_device_scale(surface.get(), scale, scale);
  }
  GpBitmap* made = new (std::nothrow) GpBitmap;
  if (made == nullptr) return OutOfMemory;
  made->content = std::make_shared<detail::BitmapContent>(surface.get());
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
  // Read while it is written, the bitmap would show some of its pixels already copied.
  if (cairo_get_target(graphics->cairo) == image->surface.get()) return ObjectBusy;
  // A source of no size has no pixels to scale from.
  if (srcwidth == 0.0f || srcheight == 0.0f) return InvalidParameter;
  if (dstwidth == 0.0f || dstheight == 0.0f) return Ok;
  const RectF destination(dstx, dsty, dstwidth, dstheight);
  const RectF source(srcx, srcy, srcwidth, srcheight);
  if (!CopyMatrixInRange(*graphics, *image, destination, source)) return InvalidParameter;

  DrawScope scope(*graphics);
  const cairo_filter_t filter = FilterFor(graphics->interpolation);
  return detail::DrawThroughDoor(
      *graphics,
      {[&](const detail::PictureTarget& target) {
         return DescribeCopy(*graphics, *image, destination, source, filter, target);
       },
       [&](cairo_t* on) { return Copy(on, *image, destination, source, filter); }, image});
}

Status GdipDisposeImage(GpImage* image) {
  if (Status status = CheckHandle(image); status != Ok) return status;
  ToPool(image->surface);
  delete image;
  return Ok;
}

}  // namespace Gdiplus
