// Drawings remembered as pictures. A counter paints the same frame shapes with the same
// gradients, and the same digits in the same font, on every step; rasterising them is most of
// what it costs. So a drawing is rasterised once onto transparent pixels (door.h), and the
// picture kept here under a key that holds everything that changes its pixels: one kind of key
// per kind of drawing. The memo knows nothing of bitmaps or of where pictures are laid.
//
// Keys compare and hash their values bit for bit: a key tells drawings apart exactly, and a
// value that only looks equal (0.0 and -0.0) makes another picture rather than a wrong one.
// Internal to platform/gdiplus.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/gdiplus/bounded_lru.h"
#include "platform/gdiplus/composer.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/gdiplus/gp_objects.h"

namespace Gdiplus::detail {

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A hash of values' bits, word by word.
class KeyHash {
 public:
  template <typename T>
  void Add(const T& value) {
    AddBytes(&value, sizeof value);
  }
  // Inline: a key adds a few dozen small values, each one or a few words.
  void AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + at, 8);
      Mix(word);
    }
    if (at < size) {
      std::uint64_t rest = size;
      std::memcpy(&rest, bytes + at, size - at);
      Mix(rest);
    }
  }
  // Another key within this one: the content a copy is made of.
  template <typename Key>
  void AddKey(const Key& key) {
    key.AddTo(*this);
  }
  std::size_t Value() const { return hash_; }

 private:
  void Mix(std::uint64_t word) {
    hash_ = (hash_ ^ word) * 0x100000001B3u;
    hash_ ^= hash_ >> 29;
  }

  std::uint64_t hash_ = 0xCBF29CE484222325u;
};

// A path as cairo gives it, compared and hashed field by field: a header leaves half of its
// element unset.
class PathKey {
 public:
  explicit PathKey(cairo_path_t* path) : path_(path, cairo_path_destroy) {}
  const cairo_path_t& Path() const { return *path_; }
  bool operator==(const PathKey& other) const;
  void AddTo(KeyHash& hash) const;

 private:
  std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)> path_;
};

// A picture laid on a bitmap, by the number its picture was given, in its place.
struct ContentStep {
  DeviceBox box;
  Laying laying;
  std::uint64_t serial;
  bool operator==(const ContentStep&) const = default;
};

// What a bitmap holds: the pictures laid on it since it was last wholly replaced.
struct ContentKey {
  std::vector<ContentStep> steps;
  bool operator==(const ContentKey&) const = default;
  void AddTo(KeyHash& hash) const;
};

// A fill is the same when its path, matrix, fill rule, antialiasing, target scale, brush and
// box are; path gradients are made for the device they fill and are never remembered. The box
// is in the key of every drawing whose box the target's edges cut: the same fill on a smaller
// target has a smaller picture.
struct FillKey {
  PathKey path;
  cairo_matrix_t matrix;
  cairo_fill_rule_t rule;
  cairo_antialias_t antialias;
  double scale;
  ARGB color;                            // of a solid brush
  std::optional<LineGradient> gradient;  // of a line gradient brush instead
  DeviceBox box;
  bool operator==(const FillKey& other) const;
  void AddTo(KeyHash& hash) const;
};

// A stroke, one straight line set in device space with its line width and butt caps, is the
// same when its path, width, cap, antialiasing, target scale, colour and box are.
struct StrokeKey {
  PathKey path;
  double width;
  cairo_line_cap_t cap;
  cairo_antialias_t antialias;
  double scale;
  ARGB color;
  DeviceBox box;
  bool operator==(const StrokeKey& other) const;
  void AddTo(KeyHash& hash) const;
};

// A string is the same when its text, font, layout width, rendering hint, colour, the linear
// part of the matrix, target scale, antialiasing and the fraction of a device pixel at which
// its origin falls are: a picture made at one place serves at any whole number of device
// pixels from it.
struct StringKey {
  std::string text;
  std::string family;  // what a font made from a logical font sets of its description
  int size;
  int sizeIsAbsolute;
  int weight;
  int style;
  REAL layoutWidth;
  TextRenderingHint hint;
  ARGB color;
  double linear[4];  // xx, yx, xy, yy
  double fractionX, fractionY;
  double scale;
  cairo_antialias_t antialias;
  bool operator==(const StringKey& other) const;
  void AddTo(KeyHash& hash) const;
};

// A copy of a bitmap whose content is known is the same when that content and its size, the
// rectangles, the filter, the matrix, antialiasing, the target scale and the box are.
struct CopyKey {
  ContentKey content;
  int width, height;  // the bitmap's device pixels
  double imageScale;
  RectF destination, source;
  cairo_filter_t filter;
  cairo_matrix_t matrix;
  cairo_antialias_t antialias;
  double scale;
  DeviceBox box;
  bool operator==(const CopyKey& other) const;
  void AddTo(KeyHash& hash) const;
};

// A picture of a whole bitmap made of pictures it was owed (bitmap_content.h): its first
// layers, or all it owed when something else drew on it.
struct WholeKey {
  enum class Kind { Layers, United } kind;
  ContentKey content;
  int width, height;
  double scale;
  bool operator==(const WholeKey& other) const;
  void AddTo(KeyHash& hash) const;
};

using PictureKey = std::variant<FillKey, StrokeKey, StringKey, CopyKey, WholeKey>;

struct PictureKeyHash {
  std::size_t operator()(const PictureKey& key) const;
};

struct Picture {
  SurfacePtr image;  // at the target's device scale, no device offset
  std::size_t bytes;
  bool opaque;        // in every pixel: laid over anything, it is a copy
  bool opaqueColour;  // a fill or line of an opaque colour (Laying::OpaqueColour)
  // Never given to another picture, so that it names these pixels in what a bitmap holds far
  // more briefly than the key does; a picture made again under its key gets a new one.
  std::uint64_t serial;
};

// How the picture is laid on a target drawn on with `op` (OVER or SOURCE): an opaque one is
// copied, which is cheaper.
Laying LayingOf(const Picture& picture, cairo_operator_t op);

// Bounded (Mechanisms::Bounds): by default at most 1024 pictures and 32 MB of pixels, the
// least recently used going first. Pictures are not graphics objects of the program and are
// not counted among them.
class PictureMemo {
 public:
  explicit PictureMemo(const Testing::Mechanisms::Bounds& bounds);
  void Bound(const Testing::Mechanisms::Bounds& bounds);

  // The picture remembered for the key, now the most recently used; null when there is none.
  const Picture* Find(const PictureKey& key) { return pictures_.Find(key); }
  // Keeps the image, which no one draws on any more, as the picture of the key.
  const Picture& Add(PictureKey key, SurfacePtr image, bool opaqueColour);
  std::size_t Size() const { return pictures_.Size(); }

 private:
  BoundedLru<PictureKey, Picture, PictureKeyHash> pictures_;
  std::uint64_t lastSerial_ = 0;
};

}  // namespace Gdiplus::detail
