// The geometry of a counter face: the frame's three rectangles, one cell and one digit window
// per wheel, the cells of the number's format (sign, prefix, group separators, decimal mark,
// suffix), the gaps between the wheels' cells, and which digits of a wheel show in its window.
// Pure: worked out again from the face rectangle on every render, never kept.
//
// All of a CounterState's sizes are in units of one hundredth of the face's shorter side, so a
// face keeps its proportions at any size. With settings that are not negative, the windows lie
// inside the digit area (`inner`) and never overlap, and every window, like every gap, has the
// same size.
//
// The format's cells share the digit area with the wheels: each is as wide as a part of a wheel's
// cell and its gap (kSignShare and the others), so a face with them has narrower wheels, and a
// face without them the layout it always had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "counter/counter_state.h"
#include "platform/gdiplus/gdiplus_types.h"

#pragma GCC visibility push(default)

// How much of a wheel's cell and gap a format cell takes, per character of its text for the
// prefix, suffix, separators and mark; never less than kSignShare for a prefix or suffix.
inline constexpr double kSignShare = 0.6;
inline constexpr double kAffixShare = 0.55;
inline constexpr double kMarkShare = 0.35;

enum class FaceCellKind : std::int32_t { kSign, kPrefix, kGroupSeparator, kDecimalMark, kSuffix };

// A cell of the face that holds no wheel, and the text it shows (none for the sign, whose text
// follows the value).
struct FaceCell {
  FaceCellKind kind;
  Gdiplus::RectF rect;
  std::string text;
  std::size_t afterWheel;  // a group separator's: the wheel to its left
};

struct FaceLayout {
  double unit;            // one hundredth of the face's shorter side, in pixels
  Gdiplus::RectF outer;   // the face rectangle: outer edge of the frame
  Gdiplus::RectF middle;  // outer edge of the frame's second ring, halfway in
  Gdiplus::RectF inner;   // the digit area, inside the whole frame
  double cellWidth;
  std::vector<Gdiplus::RectF> windows;  // one per wheel, leftmost first
  // Between two wheels' cells side by side: to the right of every wheel's cell but the last,
  // where no separator or mark stands.
  std::vector<Gdiplus::RectF> gaps;
  std::vector<FaceCell> cells;  // the format's, leftmost first
};

// One digit of a wheel to draw, centred on (x, y) in the coordinates of the digit window.
struct StripGlyph {
  std::int32_t digit;  // 0 to 9
  float x;
  float y;
};

// Reads margin, cellInsetX, cellInsetY, cellGap, digitCount, decimalCount and the format's
// texts and sign mode of the state, nothing else.
FaceLayout ComputeFaceLayout(const Gdiplus::RectF& face, const CounterState& state);

// The digits of the strip 0, 1, ..., 9, 0 (each entry one window high) that a wheel at
// `position` shows in a window of the given size, top first: at most three. A position
// outside 0 to 10, NaN included, shows what the strip has there, which may be nothing.
std::vector<StripGlyph> VisibleStripGlyphs(double position, float windowWidth, float windowHeight);

#pragma GCC visibility pop
