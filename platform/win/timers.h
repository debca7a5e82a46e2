// Window timers: data that the core keeps per window and identifier and the back end schedules.
// A due timer arrives as WM_TIMER (or as a call of its TIMERPROC). Setting an identifier again
// restarts it with the new interval; KillTimer and the window's destruction end it, after which
// it never arrives again.
#pragma once

#include "platform/win/window_types.h"

#pragma GCC visibility push(default)

namespace win {

// Returns the identifier, or 0 for a stale window. Intervals below 10 milliseconds count as 10.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

}  // namespace win

#pragma GCC visibility pop
