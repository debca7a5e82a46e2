#include "tests/counter/face_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "counter/counter_face.h"

namespace counter_test {

namespace {

SurfacePtr ScaledSurface(int width, int height, int scale) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale),
                     cairo_surface_destroy);
  cairo_surface_set_device_scale(surface.get(), scale, scale);
  return surface;
}

}  // namespace

FaceImage::FaceImage(int width, int height, int scale)
    : scale_(scale),
      surface_(ScaledSurface(width, height, scale)),
      cairo_(cairo_create(surface_.get())),
      deviceContext_{cairo_} {
  EXPECT_EQ(Gdiplus::GdipCreateFromHDC(&deviceContext_, &graphics_.handle), Gdiplus::Ok);
  EXPECT_EQ(Gdiplus::GdipSetSmoothingMode(graphics_.handle, Gdiplus::SmoothingModeDefault),
            Gdiplus::Ok);
}

FaceImage::~FaceImage() {
  // The drawing context goes before the cairo context it draws on.
  Gdiplus::GdipDeleteGraphics(graphics_.handle);
  graphics_.handle = nullptr;
  cairo_destroy(cairo_);
}

void FaceImage::Draw(CounterState& state) {
  Draw(state, Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(width() / scale_),
                             static_cast<float>(height() / scale_)));
}

void FaceImage::Draw(CounterState& state, const Gdiplus::RectF& face) {
  DrawCounterFace(face, state, &graphics_);
}

int FaceImage::width() const { return cairo_image_surface_get_width(surface_.get()); }
int FaceImage::height() const { return cairo_image_surface_get_height(surface_.get()); }

std::uint32_t FaceImage::Argb(int x, int y) const {
  cairo_surface_flush(surface_.get());
  if (x < 0 || y < 0 || x >= width() || y >= height()) {
    ADD_FAILURE() << "probe (" << x << ", " << y << ") outside the image";
    return 0;
  }
  const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                             y * cairo_image_surface_get_stride(surface_.get());
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

Rgb FaceImage::At(int x, int y) const {
  const std::uint32_t pixel = Argb(x, y);
  const int alpha = static_cast<int>(pixel >> 24);
  if (alpha == 0) return {0, 0, 0};
  auto channel = [&](int shift) { return static_cast<int>((pixel >> shift) & 0xFF) * 255 / alpha; };
  return {channel(16), channel(8), channel(0)};
}

void SetWheels(CounterState& state, std::initializer_list<double> positions) {
  std::size_t i = 0;
  for (double position : positions) state.wheels.at(i++)->position = position;
}

namespace {

SurfacePtr LoadPng(const std::string& path) {
  return SurfacePtr(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
}

std::uint32_t PixelOf(cairo_surface_t* surface, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace

void ExpectMatchesReference(const FaceImage& image, const std::string& name, int tolerance) {
  const std::string path = std::string(TGC_REFERENCE_DIR) + "/" + name + ".png";
  SurfacePtr reference = LoadPng(path);
  ASSERT_EQ(cairo_surface_status(reference.get()), CAIRO_STATUS_SUCCESS) << "cannot read " << path;
  ASSERT_EQ(cairo_image_surface_get_width(reference.get()), image.width()) << path;
  ASSERT_EQ(cairo_image_surface_get_height(reference.get()), image.height()) << path;

  cairo_surface_flush(image.surface());
  SurfacePtr diff(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height()),
                  cairo_surface_destroy);
  unsigned char* diffData = cairo_image_surface_get_data(diff.get());
  const int diffStride = cairo_image_surface_get_stride(diff.get());
  int differing = 0;
  int worst = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t a = PixelOf(image.surface(), x, y);
      const std::uint32_t b = PixelOf(reference.get(), x, y);
      int delta = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        delta = std::max(delta, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
      }
      worst = std::max(worst, delta);
      const bool differs = delta > tolerance;
      differing += differs ? 1 : 0;
      // Differing pixels in red over a pale grey copy of the reference.
      const std::uint32_t grey =
          255 - (255 - (((b >> 16) & 0xFF) + ((b >> 8) & 0xFF) + (b & 0xFF)) / 3) / 4;
      reinterpret_cast<std::uint32_t*>(diffData + y * diffStride)[x] =
          differs ? 0xFFFF0000u : 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
  }
  cairo_surface_mark_dirty(diff.get());
  if (differing > 0) {
    const std::string actual = name + "-actual.png";
    const std::string diffPath = name + "-diff.png";
    cairo_surface_write_to_png(image.surface(), actual.c_str());
    cairo_surface_write_to_png(diff.get(), diffPath.c_str());
    ADD_FAILURE() << differing << " pixels of " << name << " differ from " << path
                  << " by more than " << tolerance << " (worst " << worst << "); see " << actual
                  << " and " << diffPath;
  }
}

}  // namespace counter_test
