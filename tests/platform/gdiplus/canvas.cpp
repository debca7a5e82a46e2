/*
 * Gives tests an in-memory cairo surface with a GDI+ context drawing on it, and reads the result
 * back as single pixels, a text picture or a bounding box. All the readers go through Pixel, which
 * works in device pixels, so a scaled canvas has more of them than its nominal size.
 */
#include "tests/platform/gdiplus/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gdiplus_test {

Canvas::Canvas(int width, int height, int scale)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)) {
  cairo_surface_set_device_scale(surface_, scale, scale);
  deviceContext_.cairo = cairo_create(surface_);
  // A failure here is recorded but construction goes on, since gtest's ASSERT macros cannot be
  // used in a constructor.
  EXPECT_EQ(Gdiplus::GdipCreateFromHDC(&deviceContext_, &context_.handle), Gdiplus::Ok);
}

Canvas::~Canvas() {
  // The context goes before the cairo context it draws on.
  Gdiplus::GdipDeleteGraphics(context_.handle);
  context_.handle = nullptr;
  cairo_destroy(deviceContext_.cairo);
  cairo_surface_destroy(surface_);
}

std::uint32_t Canvas::Pixel(int x, int y) const {
  // Pending drawing must reach the image memory before it is read directly.
  cairo_surface_flush(surface_);
  const int width = cairo_image_surface_get_width(surface_);
  const int height = cairo_image_surface_get_height(surface_);
  if (x < 0 || y < 0 || x >= width || y >= height) {
    ADD_FAILURE() << "probe (" << x << ", " << y << ") outside the canvas";
    return 0;
  }
  // The stride counts bytes and may exceed four times the width, so the row is found on a byte
  // pointer before the cast to 32-bit pixels.
  const unsigned char* row =
      cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

std::string Canvas::Picture() const {
  std::string picture;
  for (int y = 0; y < cairo_image_surface_get_height(surface_); ++y) {
    for (int x = 0; x < cairo_image_surface_get_width(surface_); ++x) {
      picture += Alpha(Pixel(x, y)) > 127 ? '#' : '.';
    }
    picture += '\n';
  }
  return picture;
}

Canvas::Ink Canvas::InkBox() const {
  Ink ink;
  bool any = false;
  for (int y = 0; y < cairo_image_surface_get_height(surface_); ++y) {
    for (int x = 0; x < cairo_image_surface_get_width(surface_); ++x) {
      if (Alpha(Pixel(x, y)) == 0) continue;
      // The first inked pixel seeds the box. Right and bottom are exclusive: a lone pixel at (3,
      // 5) gives {3, 5, 4, 6}, and a blank canvas returns the default Ink.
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
  cairo_t* cairo = deviceContext_.cairo;
  // Save and restore keep the clear operator from affecting later drawing through the same cairo
  // context.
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

}  // namespace gdiplus_test
