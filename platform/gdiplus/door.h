// One door for drawing. Every drawing function (fill, stroke, string, copy) describes its work
// once, as a recipe, and hands it to DrawThroughDoor, which either lays a remembered picture of
// it (picture_memo.h) on the target or draws it directly. Laying a picture on with the target's
// operator and clip gives the pixels that drawing directly gives: a source through a coverage
// mask and then over the target is how pixman composes a fill or a glyph too, and pictures are
// placed on whole device pixels, one to one, by pixman itself (composer.h). So pictures stand
// in only on image targets whose clip is whole device pixels and whose operator is OVER or
// SOURCE (PictureTargetOf), where no clip edge is drawn with partial coverage. A fill or line of
// an opaque colour is laid as cairo fills with one (Laying::OpaqueColour), and every image is
// drawn on, directly or as a picture, as one that holds pixels: cairo takes other roundings on
// an image it knows to be transparent.
//
// The door keeps the two rules of a bitmap whose content is known (bitmap_content.h), so that
// no drawing function can forget them: before drawing on it directly, what it owes is laid and
// its content forgotten; before a bitmap is read, what it owes is laid (it settles).
//
// Each way of remembering can be turned off (Testing::Mechanisms); with all of them off, every
// drawing goes straight to cairo. Internal to platform/gdiplus.
#pragma once

#include <cairo.h>

#include <optional>
#include <type_traits>
#include <utility>

#include "platform/gdiplus/composer.h"
#include "platform/gdiplus/gp_objects.h"
#include "platform/gdiplus/picture_memo.h"

namespace Gdiplus::detail {

// A callable borrowed for the length of a call, without copying or allocating.
template <typename Signature>
class FunctionRef;
template <typename Result, typename... Args>
class FunctionRef<Result(Args...)> {
 public:
  template <typename Callable>
  requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef>)
      FunctionRef(Callable&& callable)  // NOLINT: borrowed implicitly, as a lambda argument
      : object_(const_cast<void*>(static_cast<const void*>(&callable))),
        call_([](void* object, Args... args) -> Result {
          return (*static_cast<std::remove_reference_t<Callable>*>(object))(
              std::forward<Args>(args)...);
        }) {}
  Result operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

 private:
  void* object_;
  Result (*call_)(void*, Args...);
};

// What makes a drawing the same, and the device pixels of the target it may touch. Made in
// place, key and all: a key is moved into the memo at most once. The key's fields are given in
// braces, not parentheses, which clang (the fuzz builds) does not take for aggregates.
struct Described {
  template <typename Key, typename... Fields>
  Described(std::in_place_type_t<Key> kind, const DeviceBox& box, Fields&&... fields)
      : key(kind, Key{std::forward<Fields>(fields)...}), box(box) {}

  PictureKey key;
  DeviceBox box;
  // Rasterised from the target's own origin: pixman evaluates a gradient from where the image
  // it fills begins, and only at the same origin gives the same levels as filling the target.
  bool fromOrigin = false;
  // A fill or line of an opaque colour, laid as cairo fills with one (Laying::OpaqueColour).
  bool opaqueColour = false;
};

template <typename Key, typename... Fields>
std::optional<Described> Describe(const DeviceBox& box, Fields&&... fields) {
  return std::optional<Described>(std::in_place, std::in_place_type<Key>, box,
                                  std::forward<Fields>(fields)...);
}

struct Recipe {
  // The drawing's key and box on a target pictures may stand in for; empty where no picture
  // can stand in for it.
  FunctionRef<std::optional<Described>(const PictureTarget&)> describe;
  // Draws on a context set up as the target's context is (matrix, antialiasing, fill rule,
  // line width and cap, current path): the target's own, or one on a transparent picture
  // placed so that its device pixels are the target's.
  FunctionRef<Status(cairo_t*)> draw;
  // A bitmap the drawing reads, or null.
  const GpImage* reads = nullptr;
};

// Draws the recipe on the graphics' target, inside the caller's DrawScope.
Status DrawThroughDoor(GpGraphics& graphics, const Recipe& recipe);

}  // namespace Gdiplus::detail
