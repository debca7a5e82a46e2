// Turning a counter's value into one target digit per wheel, and rolling the wheels towards
// those digits a little at a time: always forwards, through 9 to 0, never jumping.
// Pure: no drawing and no windows. The outside inputs are the performance counter and the
// desktop's animation setting (SPI_GETCLIENTAREAANIMATION), both readings of the window
// system's base.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "counter/counter_state.h"

#pragma GCC visibility push(default)

inline constexpr double kMinStepIntervalMs = 60.0;
inline constexpr double kArrivalTolerance = 0.00001;
inline constexpr double kWheelPeriod = 10.0;
inline constexpr char kFillCharacter = '0';

// Milliseconds since `lastTick`, to the microsecond. Exact for any pair of readings; a
// performance-counter frequency of 0 counts as an endless wait, so a step is always due.
float ElapsedMs(std::int64_t lastTick);

// `number` as a text of exactly `width` characters (none for a negative width): printed with
// `decimals` places, or truncated to a whole number when `decimals` is 0, then padded on the
// left with '0' or cut to its rightmost characters. A whole number outside the 32-bit range
// shows its lowest places as one inside it would; NaN and infinities print as 0.
std::string FormatDigits(double number, std::int32_t width, std::int32_t decimals);

// One target digit per wheel, integer places first, then the decimal places: the digits of the
// value, or of its magnitude where the face shows a sign cell (state.format.sign).
std::vector<std::int32_t> ComputeTargets(const CounterState& state);

// Whether the value, printed as ComputeTargets prints it, has more places than the wheels (a
// minus counting as one where no sign cell shows it). The wheels then show its lowest places,
// as they always have; the sign cell and the marks show as for any value.
bool ValueOverflows(const CounterState& state);

// The number the wheels roll to, as a person would read it out: the target digits with a
// point before the decimal places and no leading zeros but the units digit ("12356.9", "0.0").
std::string TargetText(const CounterState& state);

// Moves every wheel one step towards its target; true if any wheel moved.
bool StepWheels(CounterState& state, const std::vector<std::int32_t>& targets);

// Puts every wheel that has not arrived straight onto its target; true if any wheel moved.
// Each wheel's `target` is rewritten as StepWheels does.
bool PlaceWheels(CounterState& state, const std::vector<std::int32_t>& targets);

// True if AdvanceWheels would take a step now: kMinStepIntervalMs or more since `lastTick`.
bool StepDue(const CounterState& state);

// True if every wheel stands on the target that the last step gave it: after a due step, the
// counter is at rest, showing its value.
bool WheelsAtTargets(const CounterState& state);

// One animation step, if at least kMinStepIntervalMs have passed since `lastTick`; true if a
// wheel moved (and the face needs painting again). When the desktop asks for no animation, the
// step places the wheels on their targets instead of rolling them, so a new value costs one
// render.
bool AdvanceWheels(CounterState& state);

#pragma GCC visibility pop
