// What a bitmap holds, as a record kept by the bitmap (GpImage) and shared by the contexts that
// draw on it. Internal to platform/gdiplus.
//
// Words, for readers from cairo or GSK: a picture *owed* to a bitmap is drawn on it in name only,
// queued like a render node not yet rendered; *laid*, pixman has composed it into the pixels; to
// *settle* is to lay all that is owed, as cairo_surface_flush ends pending drawing before reads.
//
// While the content is known, it is named by the pictures laid or owed since the bitmap was
// made transparent or wholly covered by an opaque picture (a ContentKey), so that a copy of the
// bitmap can be remembered as a picture too, and one such copy never needs its pictures laid.
// A bitmap drawn again from an opaque picture over all of it (a back buffer on every step) is
// laid again only where the new pictures differ from those it holds (damage), and its first
// pictures that each cover half of it (a background and frame rings) come from one picture of
// them together (layers).
//
//   state   | event                                         | then
//   --------+-----------------------------------------------+------------------------------------
//   Known   | Lay an opaque picture over the whole bitmap   | Known: it alone, owed, replacing all
//   Known   | Lay a picture, unclipped                      | Known: it owed after the others
//   Known   | Lay a picture, clipped; or the key too long   | Forget, then as Unknown
//   Known   | Settle (its pixels are about to be read)      | Known, nothing owed; what was owed
//           |                                               | is laid, only where it differs
//   Known   | Forget (anything drawn directly)              | Unknown; what was owed laid first,
//           |                                               | as one picture when several
//   Unknown | Lay an opaque picture over the whole bitmap   | Known: it alone, owed, replacing all
//   Unknown | Lay any other picture                         | Unknown; the picture laid at once
//   Unknown | Settle, Forget                                | Unknown
//
// Bounded (Mechanisms::Bounds): a bitmap settles before it owes more than 16 MB of pictures
// (a face of 1920 x 480 owes its background and three frame rings, some 15 MB), keeps in mind
// no more than 256 pictures or 16 MB of what it holds, and forgets its content when it names
// more than 1024 pictures.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/gdiplus/composer.h"
#include "platform/gdiplus/picture_memo.h"

namespace Gdiplus::detail {

class BitmapContent : public std::enable_shared_from_this<BitmapContent> {
 public:
  // For a transparent image, kept alive for as long as this record by the bitmap or by the
  // contexts drawing on it, which share the record.
  explicit BitmapContent(cairo_surface_t* image) : image_(image) {}
  std::shared_ptr<BitmapContent> Shared() { return shared_from_this(); }

  // Lays the remembered picture on the bitmap at `box`, with the operator and clip of
  // `target`: owed while the content is known, at once otherwise.
  void Lay(const Picture& picture, const PictureTarget& target, const DeviceBox& box);
  void Settle();
  void Forget();
  // What the bitmap holds; null while it is unknown.
  const ContentKey* Known() const { return known_ ? &key_ : nullptr; }
  // Whether every pixel is known to be opaque, once what is owed is laid: an opaque picture
  // replaced what it held, and nothing laid since has put translucent pixels in its place.
  bool Opaque() const { return known_ && opaque_; }

 private:
  // A picture owed or laid, in its place. Whoever keeps one holds a reference, so that its
  // address cannot come back as another picture's: two remembered pictures are the same when
  // they are the same surface.
  struct Laid {
    SurfacePtr picture;
    DeviceBox box;
    Laying laying;
    bool operator==(const Laid& other) const {
      return picture == other.picture && box == other.box && laying == other.laying;
    }
  };

  void ClearOwed();
  void ForgetLaid();
  std::vector<DeviceBox> Differing() const;
  const Picture* LayersPicture();
  void SettleAsOne();

  cairo_surface_t* image_;
  bool known_ = true;  // a new image is transparent
  bool opaque_ = false;
  ContentKey key_;
  std::vector<Laid> owed_;  // in the order they were laid
  std::size_t owedBytes_ = 0;
  bool owedReplace_ = false;  // the first picture owed replaced everything before it
  // From a replacing picture on, how many of the first pictures owed each cover at least half
  // of the image, and the content up to them.
  std::size_t layers_ = 0;
  ContentKey layersKey_;
  // The pictures already laid since the last replacing one, while kept in mind: pictures owed
  // from a replacing one need laying only where they differ from these, index by index; every
  // other pixel is made by the same pictures in the same order.
  bool laidKnown_ = true;  // a new image holds no picture
  std::vector<Laid> laid_;
  std::size_t laidBytes_ = 0;
};

}  // namespace Gdiplus::detail
