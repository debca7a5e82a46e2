#include "platform/gdiplus/bitmap_content.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/gdiplus/session.h"

namespace Gdiplus::detail {
namespace {

SurfacePtr Hold(cairo_surface_t* surface) {
  return SurfacePtr(cairo_surface_reference(surface), cairo_surface_destroy);
}

SurfacePtr NewImage(const DeviceBox& box) {
  SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height),
                   cairo_surface_destroy);
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return Hold(nullptr);
  return image;
}

}  // namespace

void BitmapContent::Lay(const Picture& picture, const PictureTarget& target, const DeviceBox& box) {
  const Session& session = TheSession();
  const Testing::Mechanisms::Bounds& bounds = session.mechanisms.bounds;
  // Held apart from the memo, which settling below may change.
  const SurfacePtr image = Hold(picture.image.get());
  const std::size_t bytes = picture.bytes;
  const std::uint64_t serial = picture.serial;
  const Laying laying = LayingOf(picture, target.op);
  // An opaque picture over the whole image leaves nothing of what was there before.
  const bool replaces = picture.opaque && target.unclipped && box == WholeOf(image_);
  if (known_ && (!target.unclipped || key_.steps.size() >= bounds.contentSteps)) Forget();
  if (!known_ && !replaces) {
    Compose(image_, image.get(), box, laying, target.clip);
    return;
  }
  if (replaces) {
    known_ = true;
    opaque_ = true;
    key_.steps.clear();
    ClearOwed();
    owedReplace_ = true;
  }
  // Over opaque pixels, only a translucent picture put in their place leaves them translucent.
  if (laying == Laying::Source && !picture.opaque) opaque_ = false;
  if (owedBytes_ + bytes > bounds.owedBytes) Settle();
  owed_.push_back({Hold(image.get()), box, laying});
  owedBytes_ += bytes;
  key_.steps.push_back({box, laying, serial});
  if (owedReplace_ && layers_ + 1 == owed_.size() && 2 * bytes >= BoxBytes(WholeOf(image_))) {
    layers_ = owed_.size();
    layersKey_ = key_;
  }
  if (!session.mechanisms.deferral) Settle();
}

void BitmapContent::Settle() {
  if (owed_.empty()) return;
  const Session& session = TheSession();
  const DeviceBox whole = WholeOf(image_);
  std::vector<DeviceBox> within{whole};
  if (owedReplace_ && laidKnown_ && session.mechanisms.damage) within = Differing();
  std::size_t first = 0;
  if (!within.empty()) {
    if (const Picture* layers = LayersPicture()) {
      Compose(image_, layers->image.get(), whole, Laying::Source, within);
      first = layers_;
    }
  }
  for (std::size_t i = first; i < owed_.size(); ++i) {
    Compose(image_, owed_[i].picture.get(), owed_[i].box, owed_[i].laying, within);
  }
  if (owedReplace_) {
    laid_ = std::move(owed_);
    laidBytes_ = owedBytes_;
    laidKnown_ = true;
  } else if (laidKnown_) {
    std::move(owed_.begin(), owed_.end(), std::back_inserter(laid_));
    laidBytes_ += owedBytes_;
  }
  const Testing::Mechanisms::Bounds& bounds = session.mechanisms.bounds;
  if (laid_.size() > bounds.laid || laidBytes_ > bounds.owedBytes) ForgetLaid();
  ClearOwed();
}

void BitmapContent::Forget() {
  if (!known_) return;
  SettleAsOne();
  known_ = false;
  key_.steps.clear();
  ForgetLaid();
}

void BitmapContent::ClearOwed() {
  owed_.clear();
  owedBytes_ = 0;
  owedReplace_ = false;
  layers_ = 0;
}

void BitmapContent::ForgetLaid() {
  laidKnown_ = false;
  laid_.clear();
  laidBytes_ = 0;
}

// The device pixels where the pictures owed from a replacing one can make other pixels than
// those laid from the last: the boxes of the pictures that differ, index by index.
std::vector<DeviceBox> BitmapContent::Differing() const {
  Damage damage;
  for (std::size_t i = 0; i < std::max(laid_.size(), owed_.size()); ++i) {
    if (i < laid_.size() && i < owed_.size() && laid_[i] == owed_[i]) continue;
    if (i < laid_.size()) damage.Add(laid_[i].box);
    if (i < owed_.size()) damage.Add(owed_[i].box);
  }
  return damage.Boxes();
}

// The picture of what the first pictures owed from a replacing one make together when each
// covers at least half of the image (a back buffer's background and frame rings), made on
// first use; null when there are fewer than two or it is too large to remember. Laid as one
// opaque copy, it saves composing each of them over whatever changed above them.
const Picture* BitmapContent::LayersPicture() {
  Session& session = TheSession();
  const DeviceBox whole = WholeOf(image_);
  if (!session.mechanisms.layers || !owedReplace_ || layers_ < 2 ||
      BoxBytes(whole) > session.mechanisms.bounds.largestPicture) {
    return nullptr;
  }
  PictureKey key(WholeKey{WholeKey::Kind::Layers, layersKey_, whole.width, whole.height,
                          DeviceScaleOf(image_)});
  if (const Picture* found = session.pictures.Find(key)) return found;
  SurfacePtr image = NewImage(whole);
  if (image == nullptr) return nullptr;
  for (std::size_t i = 0; i < layers_; ++i) {
    Compose(image.get(), owed_[i].picture.get(), owed_[i].box, owed_[i].laying, {whole});
  }
  cairo_surface_flush(image.get());
  return &session.pictures.Add(std::move(key), std::move(image), false);
}

// Lays on what the bitmap owes before something draws on it directly. What it holds follows
// from its content alone, so the result of laying two or more pictures is remembered as one
// picture of the whole bitmap, and the next bitmap owing the same pictures (a back buffer's
// background and frame, on every step) takes one copy.
void BitmapContent::SettleAsOne() {
  Session& session = TheSession();
  const DeviceBox whole = WholeOf(image_);
  if (!session.mechanisms.layers || owed_.size() < 2 ||
      BoxBytes(whole) > session.mechanisms.bounds.largestPicture) {
    Settle();
    return;
  }
  PictureKey key(
      WholeKey{WholeKey::Kind::United, key_, whole.width, whole.height, DeviceScaleOf(image_)});
  if (const Picture* found = session.pictures.Find(key)) {
    Compose(image_, found->image.get(), whole, Laying::Source, {whole});
    ClearOwed();
    return;
  }
  Settle();
  SurfacePtr image = NewImage(whole);
  if (image == nullptr) return;
  Compose(image.get(), image_, whole, Laying::Source, {whole});
  cairo_surface_flush(image.get());
  session.pictures.Add(std::move(key), std::move(image), false);
}

}  // namespace Gdiplus::detail
