/*
 * Compares and hashes the keys under which finished drawings are kept, and stores the pictures
 * themselves. A lookup hashes the key's kind and then its fields through AddTo, and operator==
 * settles whether a candidate really is the same drawing. The two must agree: whatever operator==
 * calls equal has to hash alike, while a field left out of a hash only costs a collision. Add
 * numbers each picture as it is stored, and those serials, listed in a ContentKey, let copies and
 * whole bitmaps be keyed by what was laid on them.
 */
#include "platform/gdiplus/picture_memo.h"

#include <algorithm>
#include <utility>

namespace Gdiplus::detail {
namespace {

bool SameGradient(const LineGradient& a, const LineGradient& b) {
  // The blend sizes are compared before std::equal, which reads as many elements from b as a has.
  return SameBits(a.toUnitSquare, b.toUnitSquare) && SameBits(a.start, b.start) &&
         SameBits(a.end, b.end) && a.extend == b.extend && a.color1 == b.color1 &&
         a.color2 == b.color2 && a.blend.size() == b.blend.size() &&
         std::equal(a.blend.begin(), a.blend.end(), b.blend.begin(),
                    [](const auto& x, const auto& y) { return SameBits(x, y); });
}

bool SameGradient(const std::optional<LineGradient>& a, const std::optional<LineGradient>& b) {
  if (a.has_value() != b.has_value()) return false;
  // Both are present or both empty here, so an empty a means two fills without a gradient, which
  // match.
  return !a || SameGradient(*a, *b);
}

LruBounds MemoBounds(const Testing::Mechanisms::Bounds& bounds) {
  return {bounds.pictures, bounds.pictureBytes};
}

}  // namespace

bool PathKey::operator==(const PathKey& other) const {
  const cairo_path_t& a = *path_;
  const cairo_path_t& b = *other.path_;
  if (a.num_data != b.num_data) return false;
  // A header's length counts the header itself, so adding it lands on the next header. A move, a
  // line and a close have lengths 2, 2 and 1: headers at 0, 2 and 4, num_data 5.
  for (int i = 0; i < a.num_data; i += a.data[i].header.length) {
    const cairo_path_data_t& header = a.data[i];
    // Checked before the points: equal lengths so far keep i on a header in both paths, and the
    // point loop within b's element.
    if (header.header.type != b.data[i].header.type ||
        header.header.length != b.data[i].header.length) {
      return false;
    }
    for (int point = 1; point < header.header.length; ++point) {
      if (!SameBits(a.data[i + point].point, b.data[i + point].point)) return false;
    }
  }
  return true;
}

void PathKey::AddTo(KeyHash& hash) const {
  const cairo_path_t& path = *path_;
  for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
    hash.Add(path.data[i].header.type);
    for (int point = 1; point < path.data[i].header.length; ++point) {
      hash.Add(path.data[i + point].point);
    }
  }
}

void ContentKey::AddTo(KeyHash& hash) const {
  // The count marks where the steps end, as a CopyKey or WholeKey goes on to hash its own fields
  // after them.
  hash.Add(steps.size());
  // Field by field, since hashing a whole step would take in any padding, which operator==
  // ignores.
  for (const ContentStep& step : steps) {
    hash.Add(step.box);
    hash.Add(step.laying);
    hash.Add(step.serial);
  }
}

bool FillKey::operator==(const FillKey& other) const {
  return SameBits(matrix, other.matrix) && rule == other.rule && antialias == other.antialias &&
         SameBits(scale, other.scale) && color == other.color &&
         SameGradient(gradient, other.gradient) && box == other.box && path == other.path;
}

void FillKey::AddTo(KeyHash& hash) const {
  path.AddTo(hash);
  hash.Add(matrix);
  hash.Add(rule);
  hash.Add(antialias);
  hash.Add(scale);
  hash.Add(color);
  // The start, end, extend and blend are left to operator==: gradients differing only there share
  // a hash but not a picture.
  if (gradient) {
    hash.Add(gradient->toUnitSquare);
    hash.Add(gradient->color1);
    hash.Add(gradient->color2);
  }
  hash.Add(box);
}

bool StrokeKey::operator==(const StrokeKey& other) const {
  return SameBits(width, other.width) && cap == other.cap && antialias == other.antialias &&
         SameBits(scale, other.scale) && color == other.color && box == other.box &&
         path == other.path;
}

void StrokeKey::AddTo(KeyHash& hash) const {
  path.AddTo(hash);
  hash.Add(width);
  hash.Add(cap);
  hash.Add(antialias);
  hash.Add(scale);
  hash.Add(color);
  hash.Add(box);
}

bool StringKey::operator==(const StringKey& other) const {
  // An origin at device x 12.25 and one at 40.25 both give fractionX 0.25, so they can share a
  // picture. sizeIsAbsolute is compared here but not hashed.
  return text == other.text && family == other.family && size == other.size &&
         sizeIsAbsolute == other.sizeIsAbsolute && weight == other.weight && style == other.style &&
         SameBits(layoutWidth, other.layoutWidth) && hint == other.hint && color == other.color &&
         SameBits(linear, other.linear) && SameBits(fractionX, other.fractionX) &&
         SameBits(fractionY, other.fractionY) && SameBits(scale, other.scale) &&
         antialias == other.antialias;
}

void StringKey::AddTo(KeyHash& hash) const {
  hash.AddBytes(text.data(), text.size());
  hash.AddBytes(family.data(), family.size());
  hash.Add(size);
  hash.Add(weight);
  hash.Add(style);
  hash.Add(layoutWidth);
  hash.Add(hint);
  hash.Add(color);
  hash.Add(linear);
  hash.Add(fractionX);
  hash.Add(fractionY);
  hash.Add(scale);
  hash.Add(antialias);
}

bool CopyKey::operator==(const CopyKey& other) const {
  // The content goes last, so its list of steps is walked only when the fixed-size fields already
  // match.
  return width == other.width && height == other.height && SameBits(imageScale, other.imageScale) &&
         SameBits(destination, other.destination) && SameBits(source, other.source) &&
         filter == other.filter && SameBits(matrix, other.matrix) && antialias == other.antialias &&
         SameBits(scale, other.scale) && box == other.box && content == other.content;
}

void CopyKey::AddTo(KeyHash& hash) const {
  hash.AddKey(content);
  hash.Add(width);
  hash.Add(height);
  hash.Add(imageScale);
  hash.Add(destination);
  hash.Add(source);
  hash.Add(filter);
  hash.Add(matrix);
  hash.Add(antialias);
  hash.Add(scale);
  hash.Add(box);
}

bool WholeKey::operator==(const WholeKey& other) const {
  return kind == other.kind && width == other.width && height == other.height &&
         SameBits(scale, other.scale) && content == other.content;
}

void WholeKey::AddTo(KeyHash& hash) const {
  hash.Add(kind);
  hash.AddKey(content);
  hash.Add(width);
  hash.Add(height);
  hash.Add(scale);
}

std::size_t PictureKeyHash::operator()(const PictureKey& key) const {
  KeyHash hash;
  // The kind goes in first, so keys of different kinds start from different hash states.
  hash.Add(key.index());
  std::visit([&hash](const auto& typed) { hash.AddKey(typed); }, key);
  return hash.Value();
}

PictureMemo::PictureMemo(const Testing::Mechanisms::Bounds& bounds)
    : pictures_(MemoBounds(bounds)) {}

void PictureMemo::Bound(const Testing::Mechanisms::Bounds& bounds) {
  // Serials carry on from lastSerial_ across a change of bounds, so no number is reused.
  pictures_.SetBounds(MemoBounds(bounds));
}

Laying LayingOf(const Picture& picture, cairo_operator_t op) {
  // A fill of an opaque colour with antialiased edges is opaqueColour but not opaque, so it gets
  // OpaqueColour even under SOURCE. A translucent one gets Source under SOURCE and Over under
  // OVER.
  if (picture.opaque || (op == CAIRO_OPERATOR_SOURCE && !picture.opaqueColour)) {
    return Laying::Source;
  }
  return picture.opaqueColour ? Laying::OpaqueColour : Laying::Over;
}

const Picture& PictureMemo::Add(PictureKey key, SurfacePtr image, bool opaqueColour) {
  // Size and opacity are read before the image is moved into the Picture, which leaves the pointer
  // empty. The bytes are passed twice: kept in the Picture, and given to the store as the entry's
  // weight. The first serial is 1.
  const std::size_t bytes = BoxBytes(WholeOf(image.get()));
  const bool opaque = Opaque(image.get());
  return pictures_.Add(
      std::move(key), Picture{std::move(image), bytes, opaque, opaqueColour, ++lastSerial_}, bytes);
}

}  // namespace Gdiplus::detail
