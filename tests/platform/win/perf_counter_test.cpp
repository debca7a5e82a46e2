/*
 * Checks the performance counter against the real clock and against manual clocks, which replace
 * it for as long as they live. Counter and Frequency assert that each query succeeds before
 * handing on its value.
 */
#include "platform/win/perf_counter.h"

#include <gtest/gtest.h>

using namespace win;

namespace {

LONGLONG Counter() {
  LARGE_INTEGER count{};
  EXPECT_EQ(QueryPerformanceCounter(&count), TRUE);
  return count.QuadPart;
}

LONGLONG Frequency() {
  LARGE_INTEGER frequency{};
  EXPECT_EQ(QueryPerformanceFrequency(&frequency), TRUE);
  return frequency.QuadPart;
}

TEST(PerfCounter, MonotonicClockInNanoseconds) {
  EXPECT_EQ(Frequency(), 1'000'000'000);
  const LONGLONG first = Counter();
  const LONGLONG second = Counter();
  EXPECT_GT(first, 0);
  EXPECT_GE(second, first);
}

TEST(PerfCounter, NullPointersAreRefused) {
  EXPECT_EQ(QueryPerformanceCounter(nullptr), FALSE);
  EXPECT_EQ(QueryPerformanceFrequency(nullptr), FALSE);
}

TEST(PerfCounter, ManualClocksStackAndRestore) {
  const LONGLONG before = Counter();
  {
    win::ManualClock outer(5000, 1000);
    EXPECT_EQ(Counter(), 5000);
    EXPECT_EQ(Frequency(), 1000);
    outer.AdvanceMs(59.9);  // 59.9 ticks at 1000 per second: rounds to 60
    EXPECT_EQ(Counter(), 5060);
    {
      win::ManualClock inner(7);
      // At the default billion ticks per second, 59.9 ms is 59,900,000 ticks. Only the innermost
      // clock advances, so the outer one still reads 5060 afterwards.
      inner.AdvanceMs(59.9);
      EXPECT_EQ(Counter(), 7 + 59'900'000);
      EXPECT_EQ(Frequency(), 1'000'000'000);
    }
    EXPECT_EQ(Counter(), 5060);
  }
  EXPECT_GE(Counter(), before);
  EXPECT_EQ(Frequency(), 1'000'000'000);
}

}  // namespace
