/*
 * Compares a canvas with a stored PNG, pixel by pixel, and builds a picture of the differences
 * during the same pass. The canvas size counts device pixels, so a scaled canvas needs a reference
 * of the scaled size. Both result pictures are written only when some pixel exceeds the tolerance.
 */
#include "tests/support/reference_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tgc_test {

namespace {

// Does no bounds check: the caller must keep x and y inside the surface and flush pending drawing
// first.
std::uint32_t PixelOf(cairo_surface_t* surface, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace

void ExpectMatchesReference(const Canvas& canvas, const std::string& folder,
                            const std::string& name, int tolerance) {
  const std::string path = folder + "/" + name + ".png";
  SurfacePtr reference(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
  // A failed ASSERT returns from this function only, so the calling test runs on. The size checks
  // also keep the loops below inside both images.
  ASSERT_EQ(cairo_surface_status(reference.get()), CAIRO_STATUS_SUCCESS) << "cannot read " << path;
  ASSERT_EQ(cairo_image_surface_get_width(reference.get()), canvas.width()) << path;
  ASSERT_EQ(cairo_image_surface_get_height(reference.get()), canvas.height()) << path;

  cairo_surface_flush(canvas.surface());
  SurfacePtr diff(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width(), canvas.height()),
                  cairo_surface_destroy);
  unsigned char* diffData = cairo_image_surface_get_data(diff.get());
  const int diffStride = cairo_image_surface_get_stride(diff.get());
  int differing = 0;
  int worst = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const std::uint32_t a = PixelOf(canvas.surface(), x, y);
      const std::uint32_t b = PixelOf(reference.get(), x, y);
      int delta = 0;
      // Takes the largest difference among the four channels, not their sum. 0xFF102030 against
      // 0xFF102A30 gives 10. The casts to int come before the subtraction, which would wrap around
      // if unsigned.
      for (int shift = 0; shift < 32; shift += 8) {
        delta = std::max(delta, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
      }
      worst = std::max(worst, delta);
      // The tolerance itself still passes: with 8, a delta of 8 matches and 9 does not.
      const bool differs = delta > tolerance;
      differing += differs ? 1 : 0;
      // Differing pixels in red over a pale grey copy of the reference.
      const std::uint32_t grey =
          255 - (255 - (((b >> 16) & 0xFF) + ((b >> 8) & 0xFF) + (b & 0xFF)) / 3) / 4;
      // The grey runs from 192 for black to 255 for white, which keeps the red easy to see.
      reinterpret_cast<std::uint32_t*>(diffData + y * diffStride)[x] =
          differs ? 0xFFFF0000u : 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
  }
  // Tells cairo that the pixels were changed behind its back, before it writes them out.
  cairo_surface_mark_dirty(diff.get());
  if (differing > 0) {
    const std::string actual = name + "-actual.png";
    const std::string diffPath = name + "-diff.png";
    cairo_surface_write_to_png(canvas.surface(), actual.c_str());
    cairo_surface_write_to_png(diff.get(), diffPath.c_str());
    ADD_FAILURE() << differing << " pixels of " << name << " differ from " << path
                  << " by more than " << tolerance << " (worst " << worst << "); see " << actual
                  << " and " << diffPath;
  }
}

}  // namespace tgc_test
