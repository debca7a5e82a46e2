// Drawings remembered as pictures. A counter paints the same frame shapes with the same
// gradients, and the same digits in the same font, on every step; rasterising them is most of
// what it costs. So a fill or a string is drawn once onto transparent pixels, the picture kept,
// and laid onto the target whenever the same drawing comes again.
//
// The caller says what makes a drawing the same (a PictureKey: everything that changes its
// pixels, bit for bit) and which device pixels it covers. Laying a picture on with the target's
// operator and clip gives the pixels that drawing directly gives: a source through a coverage
// mask and then over the target is how pixman composes a fill or a glyph too, and pictures are
// placed on whole device pixels, one to one, by pixman itself. Callers only use pictures for
// image targets whose clip is whole device pixels and whose operator is OVER or SOURCE
// (PictureTargetOf), so that no clip edge is drawn with partial coverage.
//
// A bitmap whose content is known (StartContent) is not drawn on at once: the pictures laid on
// it are owed to it, and laid only when its pixels are needed (Settle, or ForgetContent before
// anything else draws on it). A copy of it that is itself remembered never needs them. A
// bitmap drawn again from one opaque picture over all of it (a back buffer on every step) is
// laid again only where the new pictures differ from those it holds.
//
// Bounded: at most 1024 pictures and 32 MB of pixels, the least recently used going first, and
// no picture over 4 MB (a face of 1920 x 480 pixels, or some 1000 x 1000); a bitmap settles
// before it owes more than 16 MB of pictures, and keeps no more than that in mind of what it
// holds; released at the last shutdown. Pictures are not graphics objects of the program and are
// not counted among them. Internal to platform/gdiplus.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace Gdiplus::detail {

// What makes a drawing the same, as bytes compared whole; a hash of them tells most different
// keys apart without comparing them. A key is built for every drawing, so its first bytes are
// kept in the key itself: most keys are a few dozen values, and building one allocates nothing.
class PictureKey {
 public:
  template <typename T>
  void Add(const T& value) {
    AddBytes(&value, sizeof value);
  }
  void AddBytes(const void* data, std::size_t size) {
    if (heap_.empty() && size_ + size <= kInline) {
      std::memcpy(inline_.data() + size_, data, size);
    } else {
      if (heap_.empty()) heap_.assign(inline_.begin(), inline_.begin() + size_);
      const auto* bytes = static_cast<const unsigned char*>(data);
      heap_.insert(heap_.end(), bytes, bytes + size);
    }
    size_ += size;
  }
  // Another key, told apart from any other sequence of keys by its length.
  void AddPicture(const PictureKey& other) {
    Add(other.size_);
    AddBytes(other.Data(), other.size_);
  }
  std::size_t Size() const { return size_; }
  std::uint64_t Hash() const {
    std::uint64_t hash = 0xCBF29CE484222325u ^ size_;
    const unsigned char* bytes = Data();
    std::size_t at = 0;
    for (; at + 8 <= size_; at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + at, 8);
      hash = Mixed(hash, word);
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, bytes + at, size_ - at);
    return Mixed(hash, rest);
  }
  bool operator==(const PictureKey& other) const {
    return size_ == other.size_ && std::memcmp(Data(), other.Data(), size_) == 0;
  }

 private:
  static constexpr std::size_t kInline = 256;

  static std::uint64_t Mixed(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x100000001B3u;
    return hash ^ hash >> 29;
  }
  // The bytes are in `inline_` until they outgrow it, and in `heap_` from then on.
  const unsigned char* Data() const { return heap_.empty() ? inline_.data() : heap_.data(); }

  std::array<unsigned char, kInline> inline_{};
  std::size_t size_ = 0;
  std::vector<unsigned char> heap_;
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

// A target that pictures may stand in for drawing on: a 32-bit image at no device offset whose
// clip is whole device pixels, drawn on with OVER or SOURCE.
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

// Lays the picture remembered for `key` onto `cairo` with its first pixel on device pixel
// (box.x, box.y), first making it, when there is none, by calling `draw` with a context on a
// transparent image of the box's size at the target's scale, placed so that the context's
// device pixels are the target's. False, with nothing drawn, when the picture is too large to
// remember or `draw` fails (returns false, or leaves its context in an error).
bool LayRememberedPicture(cairo_t* cairo, const PictureTarget& target, const PictureKey& key,
                          const DeviceBox& box, const std::function<bool(cairo_t*)>& draw);

// Composes the whole of `image`, at the target's device scale, onto the target of `cairo` with
// its first pixel on device pixel (x, y), within the target's clip and with its operator: what
// cairo gives for a copy moved by whole device pixels, without cairo's state around it. The
// caller has made the target's content unknown (ForgetContent) and the image's pixels whole
// (Settle).
void LayImage(cairo_t* cairo, const PictureTarget& target, cairo_surface_t* image, int x, int y);

// What a bitmap's image holds, as a key, while it is known: from StartContent (the image made
// transparent) on, every picture laid on it unclipped adds its place and the number that
// remembered picture alone is given (a picture made again gets another); anything else
// drawn on it (ForgetContent), or a key grown beyond 16 KB, makes it unknown until an opaque
// picture covers the whole image, which replaces what was there (a back buffer's background
// on every step). Copies of an image whose content is known can then be remembered as
// pictures too.
void StartContent(cairo_surface_t* image);
// Lays on the pictures the image still owes, before its pixels are read.
void Settle(cairo_surface_t* surface);
// Settles the surface and forgets its content; called before anything draws on it directly.
void ForgetContent(cairo_surface_t* surface);
// Forgets the content and the pictures still owed, for an image whose pixels nobody will read.
void DiscardContent(cairo_surface_t* surface);
// Null while unknown.
const PictureKey* ContentOf(cairo_surface_t* surface);

void ReleasePictures();

}  // namespace Gdiplus::detail
