/*
 * Turns a counter's value into one target digit per wheel and moves the wheels towards those
 * digits. ComputeTargets prints the number, crops it to the wheels and reads the digits back;
 * AdvanceWheels, when a step is due, restarts the clock and passes the targets to StepWheels, or
 * to PlaceWheels if the system has animations turned off. Positions, targets and the last tick
 * live in CounterState between calls, and its wheels must be built before any step. One arrival
 * test serves both moving and resting, so the two agree.
 */
#include "counter/wheel_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/win/perf_counter.h"
#include "platform/win/system.h"

using namespace win;

namespace {

// The first call only measures. The second is given one byte more than the text's size, so that
// its terminator lands on the string's own.
std::string Printf(const char* format, auto... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

// Truncates towards zero, so -3.7 gives "-3", and -0.5 gives "0" without a sign because it passes
// through an integer.
std::string WholeNumberText(double number) {
  const double whole = std::trunc(number);
  if (whole >= std::numeric_limits<std::int32_t>::min() &&
      whole <= std::numeric_limits<std::int32_t>::max()) {
    return Printf("%d", static_cast<std::int32_t>(whole));
  }
  // Converting to 32 bits would be undefined; a whole double prints exactly with "%.0f", and
  // its lowest places are what a narrow counter shows.
  return Printf("%.0f", whole);
}

}  // namespace

float ElapsedMs(std::int64_t lastTick) {
  const LONGLONG now = win::PerformanceCount();
  const LONGLONG frequency = win::PerformanceFrequency();
  // An infinite time makes StepDue true, so the wheels still move without a usable counter.
  if (frequency == 0) return std::numeric_limits<float>::infinity();
  // In 128 bits neither the difference nor its product with 1,000,000 can overflow, however
  // far apart the readings are; the quotient is the truncated count of microseconds.
  const __int128 micros = (static_cast<__int128>(now) - lastTick) * 1'000'000 / frequency;
  return static_cast<float>(static_cast<double>(micros) / 1000.0);
}

namespace {

// "nan" and "inf" hold no digits, so such a number is printed as 0. Decimal places round while
// whole numbers truncate: 2.77 reads "2.8" with one place and "2" with none.
std::string PrintedNumber(double number, std::int32_t decimals) {
  if (!std::isfinite(number)) number = 0.0;
  return decimals != 0 ? Printf("%.*f", decimals, number) : WholeNumberText(number);
}

// The number the wheels show, and the width and decimal places it is printed with.
struct WheelNumber {
  double number;
  std::int32_t width;
  std::int32_t decimals;
};

// The width has one character more when there are decimals, for the point, which has no wheel.
WheelNumber NumberOnWheels(const CounterState& state) {
  const bool hasDecimals = state.decimalCount >= 1;
  return {state.format.sign == SignMode::kHidden ? state.value : std::fabs(state.value),
          hasDecimals ? state.digitCount + 1 : state.digitCount,
          hasDecimals ? state.decimalCount : 0};
}

}  // namespace

std::string FormatDigits(double number, std::int32_t width, std::int32_t decimals) {
  std::string text = PrintedNumber(number, decimals);
  const std::size_t size = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (text.size() < size) text.insert(0, size - text.size(), kFillCharacter);
  // Cropping on the left keeps the lowest places: 1234567 in a width of 6 becomes "234567".
  if (text.size() > size) text.erase(0, text.size() - size);
  return text;
}

std::vector<std::int32_t> ComputeTargets(const CounterState& state) {
  const WheelNumber shown = NumberOnWheels(state);
  const std::string text = FormatDigits(shown.number, shown.width, shown.decimals);

  auto digitAt = [&text](std::size_t index) -> std::int32_t {
    const char c = text[index];
    // Anything but a digit counts as 0, so with the sign hidden -42 on three wheels gives 0, 4, 2.
    return c >= '0' && c <= '9' ? c - '0' : 0;
  };
  std::vector<std::int32_t> targets;
  targets.reserve(static_cast<std::size_t>(state.digitCount));
  for (std::int32_t i = 0; i < state.digitCount - state.decimalCount; ++i) {
    targets.push_back(digitAt(static_cast<std::size_t>(i)));
  }
  // Decimals are counted from the end of the text, which steps over the point: for "1234.56" on
  // six wheels the integer loop reads indexes 0 to 3 and this one 5 and 6.
  for (std::int32_t k = 0; k < state.decimalCount; ++k) {
    targets.push_back(digitAt(text.size() - static_cast<std::size_t>(state.decimalCount - k)));
  }
  return targets;
}

bool ValueOverflows(const CounterState& state) {
  const WheelNumber shown = NumberOnWheels(state);
  // Measured on the printed text, after rounding: 999.96 on four wheels, one of them decimal,
  // prints as "1000.0", six characters for a width of five, and so overflows.
  return PrintedNumber(shown.number, shown.decimals).size() > static_cast<std::size_t>(shown.width);
}

std::string TargetText(const CounterState& state) { return FormattedText(state, NumberFormat{}); }

namespace {

bool Arrived(double target, double position) {
  return -kArrivalTolerance < target - position && target - position < kArrivalTolerance;
}

bool ClientAreaAnimation() {
  BOOL animate = TRUE;
  // If the setting can't be read, the wheels animate.
  return SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0) == FALSE ||
         animate != FALSE;
}

}  // namespace

bool StepWheels(CounterState& state, const std::vector<std::int32_t>& targets) {
  bool moved = false;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    DigitWheel& wheel = *state.wheels[i];
    const double t = targets[i];
    double p = wheel.position;
    // Stored even for a wheel that needs no move, since WheelsAtTargets compares with this field.
    wheel.target = t;
    if (Arrived(t, p)) continue;

    moved = true;
    // A wheel above its target rolls on through 9 to 0 rather than back.
    const double effectiveTarget = p > t ? t + kWheelPeriod : t;
    // With a period of 10 and a step of 0.4, a wheel at 9.8 bound for 2 aims at 12, reaches 10.2
    // and is stored as 0.2, from where it climbs to 2.
    p += state.step;
    // Without this stop a step could carry the wheel past its target and send it round once more.
    if (p > effectiveTarget) p = effectiveTarget;
    if (p >= kWheelPeriod) p -= kWheelPeriod;
    wheel.position = p;
  }
  return moved;
}

bool PlaceWheels(CounterState& state, const std::vector<std::int32_t>& targets) {
  bool moved = false;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    DigitWheel& wheel = *state.wheels[i];
    wheel.target = targets[i];
    if (Arrived(wheel.target, wheel.position)) continue;
    wheel.position = wheel.target;
    moved = true;
  }
  return moved;
}

// Exactly the minimum interval counts as due; a last tick ahead of the counter gives a negative
// time, which doesn't.
bool StepDue(const CounterState& state) {
  return !(ElapsedMs(state.lastTick) < kMinStepIntervalMs);
}

// Compares with the targets stored by the last step, so after a change of value it can stay true
// until the next due step.
bool WheelsAtTargets(const CounterState& state) {
  return std::all_of(state.wheels.begin(), state.wheels.end(),
                     [](const auto& wheel) { return Arrived(wheel->target, wheel->position); });
}

bool AdvanceWheels(CounterState& state) {
  if (!StepDue(state)) return false;
  // The clock restarts from now, not from when the step fell due, so a late call makes one step
  // and no catching up. It restarts even if no wheel moves.
  state.lastTick = win::PerformanceCount();
  const std::vector<std::int32_t> targets = ComputeTargets(state);
  return ClientAreaAnimation() ? StepWheels(state, targets) : PlaceWheels(state, targets);
}
