// Painting a whole counter face into a drawing context: the background, the two frame rings,
// the digit area, every wheel's visible digits cut to its window, and the lines between the
// cells, in the look its style's row of counter/face_style.h gives.
//
// The painter keeps nothing between calls but the wheel strips a host may keep for it
// (WheelStrips): every font, fill, shape, pen and other bitmap it makes is released before it
// returns, and the context's smoothing mode and text rendering hint are as it found them. Its one
// lasting effect on the state is that styles with digit colours of their own (0 to 2) write them
// into slots 4 and 5 of `colors`. It reads `digitCount` wheels' positions; positions outside 0 to
// 10 (NaN included) show what the digit strip has there.
//
// The state's number format (counter/number_format.h) adds its cells to the face: the sign, the
// prefix, the group separators, the decimal mark and the suffix, each in the digit colour of the
// integer wheels on the digit area, in the style's frame. With blank leading zeros, a wheel shows
// no 0 while every wheel to its left stands on 0 (and it is not the units wheel), and a group
// separator shows only once a wheel to its left shows a digit. A wheel so rolls from blank as it
// rolls from 0: the blank leaves at the top as the digit comes up from below, and a wheel that
// rolls on to a leading 0 brings up a blank; a 0 to the right of a wheel leaving 0 shows at once.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "counter/counter_state.h"
#include "counter/face_layout.h"
#include "gauge/font.h"
#include "platform/gdiplus/gdiplus.h"

#pragma GCC visibility push(default)

// Each wheel's digits are drawn on a strip, a bitmap of the wheel's window, which is then copied
// into the window. A host that paints one counter step after step (the counter window, beside its
// back buffer) keeps the strips for the painter, which then draws a wheel's strip again only when
// what it shows changed: the wheel's look, its window, its font or the screen's scale. Most
// wheels stand still on most steps. A face whose strips would take more than 8 MB (beyond some
// 2000 x 1000 device pixels) keeps none. The strips are bitmaps of the graphics functions, released
// with their keeper, which goes before the functions shut down.
class WheelStrips {
 public:
  WheelStrips();
  ~WheelStrips();
  WheelStrips(const WheelStrips&) = delete;
  WheelStrips& operator=(const WheelStrips&) = delete;

 private:
  friend class CounterFacePainter;
  struct Strip;
  std::vector<std::unique_ptr<Strip>> strips_;  // one per wheel, leftmost first
};

void DrawCounterFace(const Gdiplus::RectF& face, CounterState& state, Gdiplus::Graphics* graphics);
void DrawCounterFace(const Gdiplus::RectF& face, CounterState& state, Gdiplus::Graphics* graphics,
                     WheelStrips* strips);

// The same face in three layers, for a host that keeps what stands still and paints again only
// the wheels that moved: the base (background, frame rings, digit area), each wheel (its drum
// and its digits, cut to its window), and the lines between the cells on top. Drawn in that
// order on one context, they make DrawCounterFace's picture pixel for pixel; a wheel drawn on a
// transparent surface and laid over the others in the same order makes it too.
//
// Made for one face rectangle and state, whose wheels, value and colours may move but whose
// layout (style, wheel counts, layout fields, number format) may not while the painter lives. It
// holds the fonts, made for the context given, and releases them when destroyed.
//
// What a layer shows beyond the layout is its look (below): a layer whose look is unchanged paints
// the same pixels, so a host paints again only the layers whose look changed.
// What the base's pixels depend on beyond the layout: the sign shown, and how many group
// separators from the left are hidden because the wheels left of them show blank.
struct BaseLook {
  SignShown sign;
  std::size_t hiddenSeparators;
  bool operator==(const BaseLook&) const = default;
};
BaseLook LookOfBase(const CounterState& state);

// What a wheel's pixels depend on beyond the layout: its position, and whether its 0 shows blank.
struct WheelLook {
  double position;
  std::int32_t isDecimal;
  bool blankZero;
};
// One per wheel, leftmost first.
std::vector<WheelLook> LookOfWheels(const CounterState& state);

class CounterFacePainter {
 public:
  CounterFacePainter(const Gdiplus::RectF& face, CounterState& state, Gdiplus::Graphics* graphics);
  CounterFacePainter(const Gdiplus::RectF& face, CounterState& state, Gdiplus::Graphics* graphics,
                     WheelStrips* strips);
  ~CounterFacePainter();
  CounterFacePainter(const CounterFacePainter&) = delete;
  CounterFacePainter& operator=(const CounterFacePainter&) = delete;

  void DrawBase(Gdiplus::Graphics* graphics) const;
  std::size_t WheelCount() const { return windows_.size(); }
  // Where wheel `index` draws: its window, and up to a pixel beyond its right and bottom edges.
  const Gdiplus::RectF& Window(std::size_t index) const { return windows_[index]; }
  void DrawWheel(std::size_t index, Gdiplus::Graphics* graphics) const;
  void DrawLines(Gdiplus::Graphics* graphics) const;
  // Where each line between two cells draws, to the pen's edges: none for a style without lines.
  std::vector<Gdiplus::RectF> LineBoxes() const;

 private:
  const CounterState& state_;
  Gdiplus::RectF face_;
  double unit_;
  std::vector<Gdiplus::RectF> windows_;
  std::vector<Gdiplus::RectF> gaps_;
  GaugeV3::GFont integerFont_;
  GaugeV3::GFont decimalFont_;
  std::vector<FaceCell> cells_;
  std::vector<std::unique_ptr<GaugeV3::GFont>> cellFonts_;  // one per cell, to fit its texts
  float textY_;  // the centre line of the windows, on which the cells' texts stand
  WheelStrips* strips_;
};

#pragma GCC visibility pop
