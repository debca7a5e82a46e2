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

#include "counter/counter_state.h"
#include "platform/gdiplus/gdiplus.h"

#pragma GCC visibility push(default)

void DrawCounterFace(const Gdiplus::RectF& face, CounterState& state, Gdiplus::Graphics* graphics);

#pragma GCC visibility pop
