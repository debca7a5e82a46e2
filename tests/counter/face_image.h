// Test support for the counter: a canvas that a counter face is painted into, as the counter
// window's back buffer holds it, and wheels set by hand.
#pragma once

#include <initializer_list>

#include "counter/counter_face.h"
#include "counter/counter_state.h"
#include "platform/gdiplus/gdiplus.h"
#include "tests/support/canvas.h"

namespace counter_test {

class FaceImage : public tgc_test::Canvas {
 public:
  // A transparent canvas (see Canvas) whose context smooths as the back buffer's does
  // (SmoothingModeDefault). Painting leaves the context's settings as it found them, so a test
  // may change them in between.
  FaceImage(int width, int height, int scale = 1);

  // Paints the face over the whole image, or over `face` when given, with the wheel strips a
  // host keeps when given.
  void Draw(CounterState& state, WheelStrips* strips = nullptr);
  void Draw(CounterState& state, const Gdiplus::RectF& face, WheelStrips* strips = nullptr);
};

// Sets the first wheels of `state`, one position each, in order.
void SetWheels(CounterState& state, std::initializer_list<double> positions);

}  // namespace counter_test
