// What the widget's tests read beyond its public interface: the model behind a TgcCounter and
// whether it has a tick callback on the frame clock. Not exported from the shared library.
#pragma once

#include "counter/counter_state.h"
#include "gtk4/tgc_counter.h"

const CounterState& TgcCounterStateForTesting(TgcCounter* self);
bool TgcCounterTicking(TgcCounter* self);
