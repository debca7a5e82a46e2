// Fills remembered as pictures. A counter paints the same frame shapes with the same gradients
// at the same places on every step; rasterising an antialiased gradient shape is by far the
// dearest thing it does, so the result of a fill is kept as an image of its device-space
// bounding box and laid onto the target when the same fill comes again.
//
// A fill is the same when its path (in user space), fill rule, antialiasing, user-to-device
// matrix, target scale and brush (solid or linear gradient, all of its fields) are the same,
// bit for bit. The image is the fill drawn onto transparent pixels, and laying it on with the
// context's operator and clip gives the pixels that filling directly gives: a source through a
// coverage mask and then over the target is how pixman composes a fill too, and the image is
// placed on whole device pixels. Only image targets whose clip is whole device pixels are
// served, so that no clip edge is drawn with partial coverage.
//
// Bounded: at most kMaxEntries images and kMaxBytes of pixels, the least recently used going
// first; released at the last shutdown. The images are not graphics objects of the program and
// are not counted among them.
#pragma once

#include <cairo.h>

namespace Gdiplus {

struct GpBrush;

namespace detail {

// Fills the current path of `cairo` (set up by a DrawScope) with `brush` from a remembered
// image, made now if there is none; false, having drawn nothing, when the fill is not one
// that can be remembered.
bool FillFromCache(cairo_t* cairo, const GpBrush& brush);
void ReleaseFillCache();

}  // namespace detail
}  // namespace Gdiplus
