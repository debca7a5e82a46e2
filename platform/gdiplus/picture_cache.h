// Drawings remembered as pictures. A counter paints the same frame shapes with the same
// gradients, and the same digits in the same font, on every step; rasterising them is most of
// what it costs. So a fill or a string is drawn once onto transparent pixels, the picture kept,
// and laid onto the target whenever the same drawing comes again.
//
// The caller says what makes a drawing the same (a PictureKey: everything that changes its
// pixels, bit for bit) and which device pixels it covers. Laying a picture on with the target's
// operator and clip gives the pixels that drawing directly gives: a source through a coverage
// mask and then over the target is how pixman composes a fill or a glyph too, and pictures are
// placed on whole device pixels, one to one. Callers only use pictures for image targets whose
// clip is whole device pixels (PictureTargetOf), so that no clip edge is drawn with partial
// coverage.
//
// Bounded: at most 64 pictures and 16 MB of pixels, the least recently used going first, and
// no picture over 2 MB (a face of some 720 x 720 pixels); released at the last shutdown. Pictures
// are not graphics objects of the program and are not counted among them. Internal to
// platform/gdiplus.
#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <vector>

namespace Gdiplus::detail {

// What makes a drawing the same, as bytes compared whole.
class PictureKey {
 public:
  template <typename T>
  void Add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof value);
  }
  void AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
  }
  // Another key, told apart from any other sequence of keys by its length.
  void AddPicture(const PictureKey& other) {
    Add(other.bytes_.size());
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
  }
  std::size_t Size() const { return bytes_.size(); }
  bool operator==(const PictureKey&) const = default;

 private:
  std::vector<unsigned char> bytes_;
};

// A box of device pixels.
struct DeviceBox {
  int x, y, width, height;
};

// Extents in device pixels.
struct DeviceExtents {
  double left, top, right, bottom;
};
// The extents of a rectangle's corners mapped by `matrix` and then the device scale.
DeviceExtents MappedExtents(const cairo_matrix_t& matrix, double scale, double x, double y,
                            double width, double height);

// The whole device pixels of the target of `cairo` that extents given in device pixels reach;
// empty for extents that are not finite.
std::optional<DeviceBox> BoxWithinTarget(cairo_t* cairo, const DeviceExtents& extents);

// A target that pictures may stand in for drawing on: an image at no device offset whose clip
// is whole device pixels.
struct PictureTarget {
  double scale;           // the target's device scale
  bool unclipped;         // its clip is the whole surface
  cairo_matrix_t matrix;  // the context's user-to-device matrix
};
std::optional<PictureTarget> PictureTargetOf(cairo_t* cairo);

// Lays the picture remembered for `key` onto `cairo` with its first pixel on device pixel
// (box.x, box.y), first making it, when there is none, by calling `draw` with a context on a
// transparent image of the box's size at the target's scale, placed so that the context's
// device pixels are the target's. False, with nothing drawn, when the picture is too large to
// remember or `draw` fails (returns false, or leaves its context in an error).
bool LayRememberedPicture(cairo_t* cairo, const PictureTarget& target, const PictureKey& key,
                          const DeviceBox& box, const std::function<bool(cairo_t*)>& draw);

// What an image holds, as a key, while it is known: from StartContent (the image made
// transparent) on, every picture laid on it unclipped adds its key and place (an opaque one
// over the whole image replaces what was there); anything else drawn on it (ForgetContent), or
// a key grown beyond 16 KB, makes it unknown for good. Copies of an image whose content is
// known can then be remembered as pictures too.
void StartContent(cairo_surface_t* image);
void ForgetContent(cairo_surface_t* surface);
// Null while unknown.
const PictureKey* ContentOf(cairo_surface_t* surface);

void ReleasePictures();

}  // namespace Gdiplus::detail
