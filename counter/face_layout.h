// The geometry of a counter face: the frame's three rectangles, one cell and one digit window
// per wheel, the gaps between the cells, and which digits of a wheel show in its window.
// Pure: worked out again from the face rectangle on every render, never kept.
//
// All of a CounterState's sizes are in units of one hundredth of the face's shorter side, so a
// face keeps its proportions at any size. With settings that are not negative, the windows lie
// inside the digit area (`inner`) and never overlap, and every window, like every gap, has the
// same size.
#pragma once

#include <cstdint>
#include <vector>

#include "counter/counter_state.h"
#include "platform/gdiplus/gdiplus_types.h"

#pragma GCC visibility push(default)

struct FaceLayout {
  double unit;            // one hundredth of the face's shorter side, in pixels
  Gdiplus::RectF outer;   // the face rectangle: outer edge of the frame
  Gdiplus::RectF middle;  // outer edge of the frame's second ring, halfway in
  Gdiplus::RectF inner;   // the digit area, inside the whole frame
  double cellWidth;
  std::vector<Gdiplus::RectF> windows;  // one per wheel, leftmost first
  std::vector<Gdiplus::RectF> gaps;     // to the right of every cell but the last
};

// One digit of a wheel to draw, centred on (x, y) in the coordinates of the digit window.
struct StripGlyph {
  std::int32_t digit;  // 0 to 9
  float x;
  float y;
};

// Reads margin, cellInsetX, cellInsetY, cellGap and digitCount of the state, nothing else.
FaceLayout ComputeFaceLayout(const Gdiplus::RectF& face, const CounterState& state);

// The digits of the strip 0, 1, ..., 9, 0 (each entry one window high) that a wheel at
// `position` shows in a window of the given size, top first: at most three. A position
// outside 0 to 10, NaN included, shows what the strip has there, which may be nothing.
std::vector<StripGlyph> VisibleStripGlyphs(double position, float windowWidth, float windowHeight);

#pragma GCC visibility pop
