/*
 * Answers performance counter queries from the system's monotonic clock, or from the innermost
 * ManualClock while one exists. Count and frequency switch together, so a reading should be
 * converted with the frequency of the same clock.
 */
#include "platform/win/perf_counter.h"

#include <cmath>
#include <ctime>

using namespace win;

namespace win {
namespace {

ManualClock* manualClock = nullptr;

LONGLONG MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return LONGLONG{now.tv_sec} * kMonotonicFrequency + now.tv_nsec;
}

}  // namespace

// Remembers the clock it displaces, and the destructor puts that one back. Nested clocks must
// therefore be destroyed in reverse order of creation.
ManualClock::ManualClock(LONGLONG start, LONGLONG frequency)
    : now_(start), frequency_(frequency), previous_(manualClock) {
  manualClock = this;
}

ManualClock::~ManualClock() { manualClock = previous_; }

void ManualClock::AdvanceMs(double milliseconds) {
  // Rounded to the nearest tick on each call, so steps under half a tick add nothing: 0.4 ms at
  // 1000 ticks a second moves the clock by 0.
  now_ += std::llround(milliseconds * static_cast<double>(frequency_) / 1000.0);
}

}  // namespace win

BOOL win::QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (count == nullptr) return FALSE;
  count->QuadPart = win::manualClock ? win::manualClock->Now() : win::MonotonicNanoseconds();
  return TRUE;
}

BOOL win::QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency == nullptr) return FALSE;
  frequency->QuadPart = win::manualClock ? win::manualClock->Frequency() : win::kMonotonicFrequency;
  return TRUE;
}

LONGLONG win::PerformanceCount() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

LONGLONG win::PerformanceFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}
