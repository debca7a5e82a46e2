// Fuzz target: turning values into digits and rolling the wheels (FormatDigits,
// ComputeTargets, StepWheels, AdvanceWheels) on arbitrary doubles, widths, counts, steps and
// wheel positions, for states within the host's limits. Checks what the animation promises,
// not only that it survives: exact text widths, one digit 0 to 9 per wheel, wheels that stay
// on the dial, never run past their targets and always arrive, and a step only when one is due.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "counter/counter_state.h"
#include "counter/wheel_animation.h"
#include "fuzz/fuzz_input.h"
#include "platform/win/perf_counter.h"

namespace {

// How far forwards a wheel at `position` has to roll to reach `target`.
double ForwardDistance(double position, double target) {
  return position > target ? target + kWheelPeriod - position : target - position;
}

bool OnDial(double position) { return position >= 0.0 && position < kWheelPeriod; }

bool Arrived(const DigitWheel& wheel) {
  return -kArrivalTolerance < wheel.target - wheel.position &&
         wheel.target - wheel.position < kArrivalTolerance;
}

void CheckFormatDigits(fuzz::FuzzInput& in) {
  const double number = in.Double();
  const auto width = static_cast<std::int32_t>(in.InRange(-4, 400));
  const auto decimals = static_cast<std::int32_t>(in.InRange(0, 400));
  const std::string text = FormatDigits(number, width, decimals);
  FUZZ_CHECK(text.size() == static_cast<std::size_t>(width > 0 ? width : 0),
             "FormatDigits(%a, %d, %d) gave %zu characters", number, width, decimals, text.size());
  for (char c : text) {
    FUZZ_CHECK((c >= '0' && c <= '9') || c == '-' || c == '.', "FormatDigits(%a, %d, %d) gave '%s'",
               number, width, decimals, text.c_str());
  }
}

// Wheels as BuildWheels makes them for the state's counts, at the given positions.
void SetWheels(CounterState& state, fuzz::FuzzInput& in) {
  state.wheels.clear();
  for (std::int32_t i = 0; i < state.digitCount; ++i) {
    auto wheel = std::make_unique<DigitWheel>();
    wheel->position = in.Bool() ? static_cast<double>(in.InRange(0, 39)) / 4.0 : in.Double();
    wheel->isDecimal = i >= state.digitCount - state.decimalCount ? 1 : 0;
    state.wheels.push_back(std::move(wheel));
  }
}

std::vector<std::int32_t> CheckedTargets(const CounterState& state) {
  const std::vector<std::int32_t> targets = ComputeTargets(state);
  FUZZ_CHECK(targets.size() == static_cast<std::size_t>(state.digitCount),
             "%zu targets for %d wheels (value %a, %d decimals)", targets.size(), state.digitCount,
             state.value, state.decimalCount);
  for (std::int32_t t : targets) {
    FUZZ_CHECK(t >= 0 && t <= 9, "target %d for value %a", t, state.value);
  }
  return targets;
}

// One StepWheels, checked against what it promises for each wheel.
bool CheckedStep(CounterState& state, const std::vector<std::int32_t>& targets) {
  std::vector<double> before;
  bool anyAway = false;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const double p = state.wheels[i]->position;
    before.push_back(p);
    const double d = targets[i] - p;
    anyAway = anyAway || !(-kArrivalTolerance < d && d < kArrivalTolerance);
  }
  const bool moved = StepWheels(state, targets);
  FUZZ_CHECK(moved == anyAway, "StepWheels returned %d", moved);

  const bool validStep = std::isfinite(state.step) && state.step > 0.0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const DigitWheel& wheel = *state.wheels[i];
    FUZZ_CHECK(wheel.target == targets[i], "wheel %zu has target %g, not %d", i, wheel.target,
               targets[i]);
    if (!validStep || !OnDial(before[i])) continue;
    FUZZ_CHECK(OnDial(wheel.position), "wheel %zu rolled from %a to %a with step %a", i, before[i],
               wheel.position, state.step);
    // Forwards only and never past the target: the distance left only shrinks.
    FUZZ_CHECK(ForwardDistance(wheel.position, wheel.target) <=
                   ForwardDistance(before[i], wheel.target) + 1e-9,
               "wheel %zu went from %a to %a, target %g, step %a", i, before[i], wheel.position,
               wheel.target, state.step);
  }
  return moved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  CheckFormatDigits(in);

  CounterState state;
  state.digitCount = static_cast<std::int32_t>(in.InRange(1, 64));
  state.decimalCount = static_cast<std::int32_t>(in.InRange(0, state.digitCount));
  state.value = in.Double();
  state.step = in.Bool() ? static_cast<double>(in.InRange(1, 120)) / 40.0 : in.Double();
  SetWheels(state, in);

  const std::vector<std::int32_t> targets = CheckedTargets(state);
  CheckedStep(state, targets);

  // With a sensible step every wheel on the dial arrives within a turn's worth of steps.
  const bool allOnDial = std::all_of(state.wheels.begin(), state.wheels.end(),
                                     [](const auto& wheel) { return OnDial(wheel->position); });
  if (std::isfinite(state.step) && state.step >= 0.05 && allOnDial) {
    const int limit = static_cast<int>(kWheelPeriod / state.step) + 2;
    int steps = 0;
    while (CheckedStep(state, targets)) {
      FUZZ_CHECK(++steps <= limit, "still rolling after %d steps of %a", steps, state.step);
    }
    for (const auto& wheel : state.wheels) {
      FUZZ_CHECK(Arrived(*wheel), "wheel at %a stopped short of %g", wheel->position,
                 wheel->target);
    }
  }

  // AdvanceWheels on a clock moved by hand: a step exactly when one is due.
  // Clock readings and frequencies a platform could report, kept where advancing the clock by
  // a second and a half cannot overflow.
  constexpr std::int64_t kReach = std::int64_t{1} << 61;
  const std::int64_t start = in.InRange(-kReach, kReach);
  const std::int64_t frequency = in.Bool() ? win::kMonotonicFrequency : in.InRange(0, kReach / 16);
  win::ManualClock clock(start, frequency);
  state.lastTick = in.Bool() ? clock.Now() : in.InRange(-kReach, kReach);
  state.value = in.Double();
  for (auto i = in.InRange(0, 8); i > 0; --i) {
    clock.AdvanceMs(static_cast<double>(in.InRange(0, 200)));
    const std::int64_t lastTick = state.lastTick;
    const bool due = ElapsedMs(lastTick) >= kMinStepIntervalMs;
    const bool moved = AdvanceWheels(state);
    FUZZ_CHECK(state.lastTick == (due ? clock.Now() : lastTick), "lastTick %lld after a %s step",
               static_cast<long long>(state.lastTick), due ? "due" : "early");
    FUZZ_CHECK(due || !moved, "a wheel moved on an early step");
  }
  CheckedTargets(state);
  return 0;
}
