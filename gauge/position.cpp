#include "gauge/position.h"

Position::Position(float x, float y, float width, float height)
    : Gdiplus::RectF(x, y, width, height) {}

Position::Position(const Gdiplus::RectF& rect) : Gdiplus::RectF(rect) {}

Position& Position::operator=(const Gdiplus::RectF& rect) {
  Gdiplus::RectF::operator=(rect);
  return *this;
}

void Position::PlaceAt(float width, float height, float x, float y, Anchor anchor) {
  // The offsets are taken in double precision and the result rounded once to a float.
  const int column = static_cast<int>(anchor) % 3;
  const int row = static_cast<int>(anchor) / 3;
  const double dx = column * 0.5 * static_cast<double>(width);
  const double dy = row * 0.5 * static_cast<double>(height);
  X = static_cast<float>(static_cast<double>(x) - dx);
  Y = static_cast<float>(static_cast<double>(y) - dy);
}
