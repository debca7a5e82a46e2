// What a gauge counter shows and how: the layout of its face, its digit wheels, the value they
// roll to, the speed of the rolling, six colour slots and the visual style.
//
// The host writes the public fields directly. Limits the host keeps, which nothing checks:
// digitCount >= 1, 0 <= decimalCount <= digitCount, digitCount and decimalCount unchanged once
// the wheels are built, and step > 0. From BuildWheels on, `wheels` holds exactly digitCount
// wheels, and the last decimalCount of them, and only those, are decimal.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "counter/number_format.h"

#pragma GCC visibility push(default)

// One digit wheel of a counter: where it stands and where it is rolling to.
// 0 <= position < 10 while the host keeps the limits of CounterState; a whole number shows
// that digit fully, a fraction shows the wheel part-way to the next digit up (9 rolls on to 0).
struct DigitWheel {
  double position = 0.0;
  double target = 0.0;  // a whole digit 0 to 9, rewritten by every animation step
  std::int32_t isDecimal = 0;
};

class CounterState {
 public:
  CounterState();
  CounterState(const CounterState&) = delete;
  CounterState& operator=(const CounterState&) = delete;

  // Applies the presets of `style` (counter/face_style.h), then makes digitCount wheels at
  // 0.0, replacing any wheels built before.
  void BuildWheels();
  void ClearWheels();

  // Face layout, in hundredths of the shorter side of the face rectangle.
  double margin = 8.0;
  double cellInsetX = 2.0;
  double cellInsetY = 2.0;
  double cellGap = 2.0;

  std::int32_t digitCount = 6;
  std::int32_t decimalCount = 1;
  double value = 0.0;
  double step = 0.2;      // digits a moving wheel turns per animation step
  std::int64_t lastTick;  // performance-counter reading of the last step or forced render
  std::vector<std::unique_ptr<DigitWheel>> wheels;  // leftmost (most significant) first
  // Slots 4 and 5 are the integer and decimal digit colours (ARGB); 0 to 3 are unused.
  std::array<std::uint32_t, 6> colors{0xFF000000, 0xFF000000, 0xFF000000,
                                      0xFF000000, 0xFF000000, 0xFF000000};
  std::int32_t style = 2;  // 0, 1 or 2; other values draw with the stored colours
  // Sign, marks, affixes and blank leading zeros, all off unless the host sets them; part of
  // the face's layout, as digitCount is.
  NumberFormat format;

 private:
  void ApplyStylePresets();
};

#pragma GCC visibility pop
