#include "counter/counter_state.h"

#include <algorithm>

#include "counter/face_style.h"
#include "platform/win/perf_counter.h"

CounterState::CounterState() : lastTick(win::PerformanceCount()) {}

void CounterState::ApplyStylePresets() {
  const StylePresets& presets = FaceStyleOf(style).presets;
  margin = presets.margin.value_or(margin);
  cellInsetX = presets.cellInsetX.value_or(cellInsetX);
  cellInsetY = presets.cellInsetY.value_or(cellInsetY);
  cellGap = presets.cellGap.value_or(cellGap);
  if (presets.decimalCount) {
    // The style's decimal wheels, but never more wheels than the counter has: a one-wheel
    // counter would otherwise have its animation walk two targets over a single wheel.
    decimalCount = std::min(*presets.decimalCount, digitCount);
  }
}

void CounterState::BuildWheels() {
  ClearWheels();
  ApplyStylePresets();
  for (std::int32_t i = 0; i < digitCount; ++i) {
    auto wheel = std::make_unique<DigitWheel>();
    wheel->isDecimal = i >= digitCount - decimalCount ? 1 : 0;
    wheels.push_back(std::move(wheel));
  }
}

void CounterState::ClearWheels() { wheels.clear(); }
