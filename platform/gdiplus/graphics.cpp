// Drawing contexts and their settings.
#include <new>

#include "platform/gdiplus/bitmap_content.h"
#include "platform/gdiplus/gp_objects.h"
#include "platform/win/desktop.h"

using namespace win;

namespace Gdiplus {
namespace {

// A context on a bitmap carries the bitmap's content, so that a device context lent from it,
// and a context made from that, find it again.
const cairo_user_data_key_t kContentKey{};

detail::BitmapContent* ContentOf(cairo_t* cairo) {
  return static_cast<detail::BitmapContent*>(cairo_get_user_data(cairo, &kContentKey));
}

bool IsAntialiased(SmoothingMode mode) {
  return mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias ||
         mode == SmoothingModeAntiAlias8x8;
}

// A context with the platform's initial settings, or null without memory.
GpGraphics* NewGraphics() {
  GpGraphics* made = new (std::nothrow) GpGraphics;
  if (made == nullptr) return nullptr;
  cairo_matrix_init_identity(&made->base);
  cairo_matrix_init_identity(&made->world);
  return made;
}

}  // namespace

double DeviceScaleOf(cairo_surface_t* surface) {
  double x = 1.0, y = 1.0;
  cairo_surface_get_device_scale(surface, &x, &y);
  return x;
}

double DeviceScaleOf(cairo_t* cairo) { return DeviceScaleOf(cairo_get_target(cairo)); }

const detail::PictureTarget* PictureTargetOf(GpGraphics& graphics) {
  if (graphics.owned == nullptr || !graphics.pictureTargetRead) {
    graphics.pictureTarget = detail::PictureTargetOf(graphics.cairo);
    graphics.pictureTargetRead = graphics.owned != nullptr;
  } else if (graphics.pictureTarget) {
    cairo_get_matrix(graphics.cairo, &graphics.pictureTarget->matrix);
  }
  return graphics.pictureTarget ? &*graphics.pictureTarget : nullptr;
}

Status CheckGraphics(const GpGraphics* graphics) {
  if (!detail::Started()) return GdiplusNotInitialized;
  if (graphics == nullptr) return InvalidParameter;
  if (graphics->deviceContextLent) return ObjectBusy;
  return Ok;
}

Status CheckDrawable(const GpGraphics* graphics) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  return graphics->cairo == nullptr ? NotImplemented : Ok;
}

DrawScope::DrawScope(GpGraphics& graphics) : cairo_(graphics.cairo) {
  cairo_save(cairo_);
  cairo_new_path(cairo_);
  cairo_matrix_t matrix;
  cairo_matrix_multiply(&matrix, &graphics.world, &graphics.base);
  cairo_set_matrix(cairo_, &matrix);
  // Coordinates are not shifted by half a pixel. cairo covers pixel (i, j) with the square
  // from (i, j) to (i + 1, j + 1) and, aliased, lights it when its centre (i + 0.5, j + 0.5)
  // is inside, where the platform tests (i, j) itself. Whole-pixel rectangles light the same
  // pixels either way; an aliased edge at a fraction of a pixel can land one pixel off the
  // platform's, while antialiased edges and images stay where their coordinates put them.
  cairo_set_antialias(
      cairo_, IsAntialiased(graphics.smoothing) ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
}

DrawScope::~DrawScope() {
  cairo_new_path(cairo_);
  cairo_restore(cairo_);
}

Status GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
  if (Status status = BeginCreation(graphics); status != Ok) return status;
  if (hdc == nullptr || hdc->cairo == nullptr) return InvalidParameter;
  // A device context whose cairo context has already failed would swallow every drawing.
  if (cairo_status(hdc->cairo) != CAIRO_STATUS_SUCCESS) return GenericError;
  GpGraphics* made = NewGraphics();
  if (made == nullptr) return OutOfMemory;
  made->cairo = hdc->cairo;
  if (detail::BitmapContent* content = ContentOf(hdc->cairo)) made->content = content->Shared();
  cairo_get_matrix(hdc->cairo, &made->base);
  made->deviceScale = DeviceScaleOf(hdc->cairo);
  *graphics = made;
  return Ok;
}

Status GdipCreateFromHWND(HWND hwnd, GpGraphics** graphics) {
  if (Status status = BeginCreation(graphics); status != Ok) return status;
  if (hwnd == nullptr) return InvalidParameter;
  // Windows paint through their device contexts; only the desktop has a context here.
  if (hwnd != GetDesktopWindow()) return NotImplemented;
  *graphics = NewGraphics();
  if (*graphics == nullptr) return OutOfMemory;
  (*graphics)->deviceScale = win::DesktopScale();
  return Ok;
}

Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
  if (Status status = BeginCreation(graphics); status != Ok) return status;
  if (image == nullptr) return InvalidParameter;
  CairoPtr cairo(cairo_create(image->surface.get()), cairo_destroy);
  if (cairo_status(cairo.get()) != CAIRO_STATUS_SUCCESS) return OutOfMemory;
  GpGraphics* made = NewGraphics();
  if (made == nullptr) return OutOfMemory;
  made->cairo = cairo.get();
  made->deviceScale = DeviceScaleOf(made->cairo);
  made->owned = std::move(cairo);
  made->content = image->content;
  // Held by the context, which the graphics holds with the content.
  cairo_set_user_data(made->cairo, &kContentKey, made->content.get(), nullptr);
  // Bitmaps are 32-bit images at no device offset, and a new context has no clip.
  made->pictureTarget = detail::NewContextTarget(image->surface.get());
  made->pictureTargetRead = true;
  *graphics = made;
  return Ok;
}

Status GdipDeleteGraphics(GpGraphics* graphics) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  delete graphics;
  return Ok;
}

Status GdipGetDC(GpGraphics* graphics, HDC* hdc) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  if (hdc == nullptr) return InvalidParameter;
  graphics->deviceContext.cairo = graphics->cairo;
  // What the target holds stays known until something is drawn through the device context: a
  // font borrows it without drawing anything.
  graphics->deviceContext.beforeDrawing = [](cairo_t* cairo) {
    // Drawing through it after the last shutdown, when no function may be called, finds no
    // session to settle in: the bitmap's record is then left as it was.
    if (cairo == nullptr || !detail::Started()) return;
    if (detail::BitmapContent* content = ContentOf(cairo)) content->Forget();
  };
  graphics->deviceContextLent = true;
  // Whoever holds it may still clip the context or change its operator.
  graphics->pictureTargetRead = false;
  *hdc = &graphics->deviceContext;
  return Ok;
}

Status GdipReleaseDC(GpGraphics* graphics, HDC hdc) {
  if (!detail::Started()) return GdiplusNotInitialized;
  if (graphics == nullptr || !graphics->deviceContextLent || hdc != &graphics->deviceContext) {
    return InvalidParameter;
  }
  graphics->deviceContextLent = false;
  return Ok;
}

Status GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  if (mode == nullptr) return InvalidParameter;
  *mode = graphics->smoothing;
  return Ok;
}

Status GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8) return InvalidParameter;
  // The platform reports the mode it draws with, not the alias it was given.
  if (mode == SmoothingModeDefault) mode = SmoothingModeNone;
  if (mode == SmoothingModeHighQuality) mode = SmoothingModeAntiAlias;
  graphics->smoothing = mode;
  return Ok;
}

Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  if (mode == nullptr) return InvalidParameter;
  *mode = graphics->interpolation;
  return Ok;
}

Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic) {
    return InvalidParameter;
  }
  graphics->interpolation = mode;
  return Ok;
}

Status GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* hint) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  if (hint == nullptr) return InvalidParameter;
  *hint = graphics->textRenderingHint;
  return Ok;
}

Status GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint) {
  if (Status status = CheckGraphics(graphics); status != Ok) return status;
  if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit) {
    return InvalidParameter;
  }
  graphics->textRenderingHint = hint;
  return Ok;
}

}  // namespace Gdiplus
