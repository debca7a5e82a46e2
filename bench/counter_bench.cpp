// The cost of one animation step of a six-wheel counter, as its window timer pays it.
#include <benchmark/benchmark.h>

#include "counter/wheel_animation.h"
#include "platform/win/perf_counter.h"

namespace {

// A call between two due steps: one clock reading and a comparison.
void BM_AdvanceWheelsNotDue(benchmark::State& run) {
  win::ManualClock clock;
  CounterState state;
  state.BuildWheels();
  for (auto _ : run) {
    clock.AdvanceMs(1.0);
    benchmark::DoNotOptimize(AdvanceWheels(state));
    if (clock.Now() - state.lastTick > 50'000'000) state.lastTick = clock.Now();
  }
}
BENCHMARK(BM_AdvanceWheelsNotDue);

// A due step of a counter at rest: the value is formatted, no wheel moves.
void BM_AdvanceWheelsAtRest(benchmark::State& run) {
  win::ManualClock clock;
  CounterState state;
  state.BuildWheels();
  state.value = 12356.89;
  state.step = 10.0;
  clock.AdvanceMs(60.0);
  AdvanceWheels(state);  // every wheel arrives in one step of 10
  for (auto _ : run) {
    clock.AdvanceMs(60.0);
    benchmark::DoNotOptimize(AdvanceWheels(state));
  }
}
BENCHMARK(BM_AdvanceWheelsAtRest);

// A due step of a rolling counter: a new value every step keeps all six wheels moving.
void BM_AdvanceWheelsRolling(benchmark::State& run) {
  win::ManualClock clock;
  CounterState state;
  state.BuildWheels();
  for (auto _ : run) {
    state.value += 111111.1;
    clock.AdvanceMs(60.0);
    benchmark::DoNotOptimize(AdvanceWheels(state));
  }
}
BENCHMARK(BM_AdvanceWheelsRolling);

}  // namespace
