// The high-resolution performance counter: a 64-bit tick count that never runs backwards, and
// its frequency in ticks per second. It reads the monotonic clock in nanoseconds, unless a test
// has put a ManualClock in its place.
#pragma once

#include "platform/win/win_types.h"

#pragma GCC visibility push(default)

namespace win {

// Both return FALSE, and write nothing, when given a null pointer.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

inline constexpr LONGLONG kMonotonicFrequency = 1'000'000'000;

// The counter's reading and its frequency, for code that has no use for the calls' out
// parameters and results (they fail only for a null pointer).
LONGLONG PerformanceCount();
LONGLONG PerformanceFrequency();

// A performance counter that a test moves by hand, so that time-driven code runs exactly and
// without sleeping. While it exists the performance counter reads it; when it goes, the clock
// that was in place before it (another ManualClock or the monotonic clock) comes back.
// Clocks must be destroyed in the reverse order of their construction.
class ManualClock {
 public:
  explicit ManualClock(LONGLONG start = 0, LONGLONG frequency = kMonotonicFrequency);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  LONGLONG Now() const { return now_; }
  LONGLONG Frequency() const { return frequency_; }

  void Set(LONGLONG ticks) { now_ = ticks; }
  void Advance(LONGLONG ticks) { now_ += ticks; }
  // Moves the clock by the tick count nearest to the given milliseconds at its frequency.
  void AdvanceMs(double milliseconds);
  void SetFrequency(LONGLONG frequency) { frequency_ = frequency; }

 private:
  LONGLONG now_;
  LONGLONG frequency_;
  ManualClock* previous_;
};

}  // namespace win

#pragma GCC visibility pop
