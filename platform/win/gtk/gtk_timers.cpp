#include "platform/win/gtk/gtk_backend.h"

#include <algorithm>

// Last: GTK comes with it.
#include "platform/win/gtk/gtk_backend_parts.h"

using namespace win;

namespace win::gtk {
namespace {

// Timers fire on a grid of their interval on the monotonic clock, so that timers of one
// interval (every counter's) fire in the same main-loop iteration: the program wakes once for
// all of them instead of once for each. A timer is first due at least its interval after it is
// set, then at every point of its grid.
struct GridTimer {
  GSource source;
  HWND window;
  UINT_PTR id;
  gint64 interval;  // microseconds
};

// The first point of the grid after `time`.
gint64 NextOnGrid(gint64 time, gint64 interval) { return (time / interval + 1) * interval; }

gboolean DispatchGridTimer(GSource* source, GSourceFunc, gpointer) {
  auto* timer = reinterpret_cast<GridTimer*>(source);
  // Before the window sees the tick, which may kill the timer and so destroy its source.
  g_source_set_ready_time(source, NextOnGrid(g_source_get_time(source), timer->interval));
  events::TimerDue(timer->window, timer->id);
  return G_SOURCE_CONTINUE;
}

GSourceFuncs gridTimerFuncs{nullptr, nullptr, DispatchGridTimer, nullptr, nullptr, nullptr};

}  // namespace

void GtkBackend::TimerSet(HWND window, UINT_PTR id, UINT elapseMs) {
  TimerKilled(window, id);
  GSource* source = g_source_new(&gridTimerFuncs, sizeof(GridTimer));
  auto* timer = reinterpret_cast<GridTimer*>(source);
  timer->window = window;
  timer->id = id;
  timer->interval = std::max<gint64>(elapseMs, 1) * 1000;
  g_source_set_ready_time(
      source, NextOnGrid(g_get_monotonic_time() + timer->interval - 1, timer->interval));
  timers_[{window, id}] = g_source_attach(source, nullptr);
  g_source_unref(source);  // the main context holds it until it is removed
}

void GtkBackend::TimerKilled(HWND window, UINT_PTR id) {
  auto found = timers_.find({window, id});
  if (found == timers_.end()) return;
  g_source_remove(found->second);
  timers_.erase(found);
}

int GtkBackend::OnPostedMessages(void* data) {
  static_cast<GtkBackend*>(data)->postedSource_ = 0;
  events::DeliverPostedMessages();
  return G_SOURCE_REMOVE;
}

void GtkBackend::MessagePosted() {
  if (postedSource_ == 0) postedSource_ = g_idle_add(&GtkBackend::OnPostedMessages, this);
}

}  // namespace win::gtk
