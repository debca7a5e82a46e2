// Position: the drawing library's rectangle, a Gdiplus::RectF made polymorphic so that shapes
// can derive from it and be deleted through a base pointer. It adds no data and owns nothing;
// its values are stored as given, never validated or normalised.
#pragma once

#include "platform/gdiplus/gdiplus_types.h"

#pragma GCC visibility push(default)

// The nine anchor points of a rectangle: 3 * row + column, rows top, middle, bottom and
// columns left, centre, right.
enum Anchor {
  AnchorTopLeft = 0,
  AnchorTopCenter = 1,
  AnchorTopRight = 2,
  AnchorMiddleLeft = 3,
  AnchorCenter = 4,
  AnchorMiddleRight = 5,
  AnchorBottomLeft = 6,
  AnchorBottomCenter = 7,
  AnchorBottomRight = 8,
};

class Position : public Gdiplus::RectF {
 public:
  Position() = default;
  Position(float x, float y, float width, float height);
  Position(const Gdiplus::RectF& rect);  // NOLINT: a Position is made from any RectF
  Position(const Position&) = default;
  Position& operator=(const Position&) = default;
  Position& operator=(const Gdiplus::RectF& rect);
  virtual ~Position() = default;

  // Moves X and Y so that the anchor point of a width x height rectangle lies on (x, y).
  // Width and Height keep their values; callers set them to width and height first.
  void PlaceAt(float width, float height, float x, float y, Anchor anchor);
};

#pragma GCC visibility pop
