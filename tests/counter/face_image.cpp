/*
 * Paints a counter face into a test canvas through DrawCounterFace, and sets wheel positions
 * directly, without any animation.
 */
#include "tests/counter/face_image.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "counter/counter_face.h"

namespace counter_test {

FaceImage::FaceImage(int width, int height, int scale) : Canvas(width, height, scale) {
  EXPECT_EQ(Gdiplus::GdipSetSmoothingMode(graphics(), Gdiplus::SmoothingModeDefault), Gdiplus::Ok);
}

void FaceImage::Draw(CounterState& state, WheelStrips* strips) {
  // The face is measured in units before scaling: a width() of 648 at scale 2 gives a face 324
  // wide.
  Draw(state,
       Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(width() / scale()),
                      static_cast<float>(height() / scale())),
       strips);
}

void FaceImage::Draw(CounterState& state, const Gdiplus::RectF& face, WheelStrips* strips) {
  DrawCounterFace(face, state, context(), strips);
}

void SetWheels(CounterState& state, std::initializer_list<double> positions) {
  std::size_t i = 0;
  // Throws if there are more positions than wheels, so BuildWheels comes first; wheels past the
  // list keep their positions.
  for (double position : positions) state.wheels.at(i++)->position = position;
}

}  // namespace counter_test
