// Laying pictures onto image surfaces with pixman, on whole device pixels, and the device
// geometry that decides where: boxes of device pixels, extents mapped through a matrix and a
// device scale, the clip and operator of a target, and the damage between two lists of
// pictures. Internal to platform/gdiplus.
#pragma once

#include <cairo.h>
#include <pixman.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace Gdiplus::detail {

// A box of device pixels.
struct DeviceBox {
  int x, y, width, height;
  bool operator==(const DeviceBox&) const = default;
};

std::size_t BoxBytes(const DeviceBox& box);
// The whole of an image surface.
DeviceBox WholeOf(cairo_surface_t* image);

// Extents in device pixels.
struct DeviceExtents {
  double left, top, right, bottom;
};
// The extents of a rectangle's corners mapped by `matrix` and then the device scale.
DeviceExtents MappedExtents(const cairo_matrix_t& matrix, double scale, double x, double y,
                            double width, double height);

// The whole device pixels of the target of `cairo` that extents given in device pixels reach;
// empty for extents that are not finite or reach beyond cairo's fixed-point range.
std::optional<DeviceBox> BoxWithinTarget(cairo_t* cairo, const DeviceExtents& extents);

// A target that pictures may stand in for drawing on: a 32-bit image at no device offset whose
// clip is whole device pixels, drawn on with OVER or SOURCE, and that pixman composes to.
struct PictureTarget {
  double scale;                 // the target's device scale
  bool unclipped;               // its clip is the whole surface
  std::vector<DeviceBox> clip;  // the clip's boxes in device pixels
  cairo_operator_t op;
  cairo_matrix_t matrix;  // the context's user-to-device matrix
};
std::optional<PictureTarget> PictureTargetOf(cairo_t* cairo);
// The target of a new context on a 32-bit image at no device offset: unclipped, with OVER.
PictureTarget NewContextTarget(cairo_surface_t* image);

// How a picture is laid on what the target holds.
enum class Laying {
  Over,    // composed over it by pixman, as cairo composes a translucent drawing
  Source,  // in its place
  // A fill or line of an opaque colour: cairo moves each pixel towards the colour by its
  // coverage, rounding each product from 127/255 where pixman rounds from 128/255. Its picture
  // holds the colour times the coverage and the coverage as alpha, so laying it as cairo
  // moves a pixel gives the pixel that drawing gives.
  OpaqueColour,
};

// Composes the picture onto the target with its first pixel on (box.x, box.y), within the
// clip's boxes: what cairo does for a fill of whole device pixels from a surface at a whole
// offset, without its state, path and pattern around it.
void Compose(cairo_surface_t* target, cairo_surface_t* picture, const DeviceBox& box, Laying laying,
             const std::vector<DeviceBox>& clip);

// Whether every pixel of the image is opaque: laid over anything, it is a copy.
bool Opaque(cairo_surface_t* image);

// Device pixels gathered box by box, given back as boxes apart from each other (laying a
// picture twice over a pixel would darken it).
class Damage {
 public:
  Damage() { pixman_region32_init(&region_); }
  ~Damage() { pixman_region32_fini(&region_); }
  Damage(const Damage&) = delete;
  Damage& operator=(const Damage&) = delete;

  void Add(const DeviceBox& box);
  std::vector<DeviceBox> Boxes() const;

 private:
  pixman_region32_t region_;
};

}  // namespace Gdiplus::detail
