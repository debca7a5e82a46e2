/*
 * Records each window's timers in its window record and has the back end do the waiting. When the
 * back end reports one due, TimerDue looks it up again, so a report that comes after KillTimer or
 * for a vanished window is dropped.
 */
#include "platform/win/timers.h"

#include <algorithm>

#include "platform/win/backend.h"
#include "platform/win/messages.h"
#include "platform/win/perf_counter.h"
#include "platform/win/window_table.h"

using namespace win;

namespace {

// Like the platform, no timer runs faster than this.
constexpr UINT kMinimumElapseMs = 10;

DWORD TickCountMs() {
  const LONGLONG count = win::PerformanceCount();
  const LONGLONG frequency = win::PerformanceFrequency();
  if (frequency <= 0) return 0;
  // Whole seconds and the remainder are scaled apart so that count * 1000 cannot overflow. At a
  // frequency of 1,000,000,000, a count of 2,500,000,000 gives 2 * 1000 + 500 = 2500. The cast
  // wraps to 0 after 2^32 milliseconds, about 49.7 days.
  return static_cast<DWORD>(count / frequency * 1000 + count % frequency * 1000 / frequency);
}

}  // namespace

UINT_PTR win::SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure) {
  win::detail::Window* w = win::detail::Find(window);
  if (w == nullptr) return 0;
  elapseMs = std::max(elapseMs, kMinimumElapseMs);
  w->timers[id] = {elapseMs, procedure};
  win::CurrentBackend().TimerSet(window, id, elapseMs);
  return id;
}

BOOL win::KillTimer(HWND window, UINT_PTR id) {
  win::detail::Window* w = win::detail::Find(window);
  if (w == nullptr || w->timers.erase(id) == 0) return FALSE;
  win::CurrentBackend().TimerKilled(window, id);
  return TRUE;
}

void win::events::TimerDue(HWND window, UINT_PTR id) {
  const win::detail::Window* w = win::detail::Find(window);
  if (w == nullptr) return;
  const auto timer = w->timers.find(id);
  if (timer == w->timers.end()) return;
  if (TIMERPROC procedure = timer->second.procedure) {
    procedure(window, WM_TIMER, id, TickCountMs());
  } else {
    SendMessage(window, WM_TIMER, id, 0);
  }
}
