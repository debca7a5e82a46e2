#include "counter/counter_state.h"

#include <algorithm>

#include "platform/win/perf_counter.h"

CounterState::CounterState() : lastTick(win::PerformanceCount()) {}

void CounterState::ApplyStylePresets() {
  switch (style) {
    case 1:
      cellInsetX = 0.0;
      cellInsetY = 0.0;
      cellGap = 0.0;
      // Two decimal wheels, but never more wheels than the counter has: a one-wheel counter
      // would otherwise have its animation walk two targets over a single wheel.
      decimalCount = std::min(2, digitCount);
      break;
    case 2:
      cellInsetX = 0.0;
      cellInsetY = 10.0;
      cellGap = 0.0;
      margin = 5.0;
      break;
    default:
      break;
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
