/*
 * Lets a test draw on an in-memory cairo image and read the result back. The constructor builds a
 * chain of surface, cairo context, device context and graphics context, each made from the one
 * before. Pixel alone reads the image memory; At, Picture and InkBox go through it and so share
 * its flush and bounds check.
 */
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tgc_test {

namespace {

SurfacePtr ScaledSurface(int width, int height, int scale) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale),
                     cairo_surface_destroy);
  // Drawing coordinates are multiplied by the scale: at scale 2, a point at 10 lands on device
  // pixel 20.
  cairo_surface_set_device_scale(surface.get(), scale, scale);
  return surface;
}

}  // namespace

Canvas::Canvas(int width, int height, int scale)
    : scale_(scale),
      surface_(ScaledSurface(width, height, scale)),
      cairo_(cairo_create(surface_.get()), cairo_destroy),
      deviceContext_{cairo_.get()} {
  EXPECT_EQ(Gdiplus::GdipCreateFromHDC(&deviceContext_, &context_.handle), Gdiplus::Ok);
}

int Canvas::width() const { return cairo_image_surface_get_width(surface_.get()); }
int Canvas::height() const { return cairo_image_surface_get_height(surface_.get()); }

std::uint32_t Canvas::Pixel(int x, int y) const {
  // Cairo requires a flush before image memory is read directly, or pending drawing could be
  // missed.
  cairo_surface_flush(surface_.get());
  if (x < 0 || y < 0 || x >= width() || y >= height()) {
    ADD_FAILURE() << "probe (" << x << ", " << y << ") outside the canvas";
    return 0;
  }
  // The stride counts bytes, so the row is found through a byte pointer before the cast to whole
  // pixels.
  const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                             y * cairo_image_surface_get_stride(surface_.get());
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

Rgb Canvas::At(int x, int y) const {
  const std::uint32_t pixel = Pixel(x, y);
  const int alpha = Alpha(pixel);
  // Avoids dividing by zero; a fully transparent pixel reads as black.
  if (alpha == 0) return {0, 0, 0};
  // Half-covered red, 0x80800000, has alpha 128 and red 128, giving 128 * 255 / 128 = 255.
  return {Red(pixel) * 255 / alpha, Green(pixel) * 255 / alpha, Blue(pixel) * 255 / alpha};
}

std::string Canvas::Picture() const {
  std::string picture;
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) picture += Alpha(Pixel(x, y)) > 127 ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

Canvas::Ink Canvas::InkBox() const {
  Ink ink;
  bool any = false;
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) {
      if (Alpha(Pixel(x, y)) == 0) continue;
      // The first inked pixel seeds the box; starting from zeros, the minimums would hold left and
      // top at 0. A lone pixel at (3, 2) gives {3, 2, 4, 3}.
      if (!any) ink = {x, y, x + 1, y + 1};
      any = true;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink;
}

void Canvas::CopyFrom(Gdiplus::GpImage* image) {
  cairo_t* cairo = cairo_.get();
  // The save and restore keep the clear operator from outlasting this one paint.
  cairo_save(cairo);
  cairo_set_operator(cairo, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cairo);
  cairo_restore(cairo);
  UINT width = 0, height = 0;
  EXPECT_EQ(Gdiplus::GdipGetImageWidth(image, &width), Gdiplus::Ok);
  EXPECT_EQ(Gdiplus::GdipGetImageHeight(image, &height), Gdiplus::Ok);
  EXPECT_EQ(Gdiplus::GdipDrawImageRect(context_.handle, image, 0.0f, 0.0f,
                                       static_cast<float>(width), static_cast<float>(height)),
            Gdiplus::Ok);
}

}  // namespace tgc_test
