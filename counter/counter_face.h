// Painting a whole counter face into a drawing context: the background, the two frame rings,
// the digit area, every wheel's visible digits cut to its window, and the lines between the
// cells, in the look its style's row of counter/face_style.h gives.
//
// The painter keeps nothing between calls: every font, fill, shape, pen and bitmap it makes
// is released before it returns, and the context's smoothing mode and text rendering hint are
// as it found them. Its one lasting effect on the state is that styles with digit colours of
// their own (0 to 2) write them into slots 4 and 5 of `colors`. It reads `digitCount` wheels'
// positions; positions outside 0 to 10 (NaN included) show what the digit strip has there.
#pragma once

#include <cstddef>
#include <vector>

#include "counter/counter_state.h"
#include "gauge/font.h"
#include "platform/gdiplus/gdiplus.h"

#pragma GCC visibility push(default)

void DrawCounterFace(const Gdiplus::RectF& face, CounterState& state, Gdiplus::Graphics* graphics);

// The same face in three layers, for a host that keeps what stands still and paints again only
// the wheels that moved: the base (background, frame rings, digit area), each wheel (its drum
// and its digits, cut to its window), and the lines between the cells on top. Drawn in that
// order on one context, they make DrawCounterFace's picture pixel for pixel; a wheel drawn on a
// transparent surface and laid over the others in the same order makes it too.
//
// Made for one face rectangle and state, whose wheels may move but whose layout may not while
// the painter lives. It holds the digit fonts, made for the context given, and releases them
// when destroyed.
class CounterFacePainter {
 public:
  CounterFacePainter(const Gdiplus::RectF& face, CounterState& state, Gdiplus::Graphics* graphics);
  ~CounterFacePainter();
  CounterFacePainter(const CounterFacePainter&) = delete;
  CounterFacePainter& operator=(const CounterFacePainter&) = delete;

  void DrawBase(Gdiplus::Graphics* graphics) const;
  std::size_t WheelCount() const { return windows_.size(); }
  // Where wheel `index` draws: its window, and up to a pixel beyond its right and bottom edges.
  const Gdiplus::RectF& Window(std::size_t index) const { return windows_[index]; }
  void DrawWheel(std::size_t index, Gdiplus::Graphics* graphics) const;
  void DrawLines(Gdiplus::Graphics* graphics) const;

 private:
  const CounterState& state_;
  Gdiplus::RectF face_;
  double unit_;
  std::vector<Gdiplus::RectF> windows_;
  std::vector<Gdiplus::RectF> gaps_;
  GaugeV3::GFont integerFont_;
  GaugeV3::GFont decimalFont_;
};

#pragma GCC visibility pop
