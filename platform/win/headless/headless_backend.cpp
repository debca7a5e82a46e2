/*
 * Keeps a cairo image surface for each window and stands in for a desktop by running timers and
 * paints when its owner asks. The core reports changes through the overrides, which mostly just
 * record them in maps keyed by window; Pump then turns what was recorded into calls of
 * events::TimerDue and events::Paint. RunFor drives Pump along a manual clock, and Pixel and
 * Surface let the owner look at the result. Handlers run inside Pump and may call back into the
 * overrides, so the loops over timers and paints work on copies of the maps.
 */
#include "platform/win/headless/headless_backend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/win/system.h"
#include "platform/win/window.h"

using namespace win;

namespace win::headless {
namespace {

struct CairoDeleter {
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

RECT ClientRect(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

// Device pixels of a side of `logical` pixels at `scale`. Beyond cairo's largest image side
// the surface is made in an error state: such a client area has no pixels, and nothing
// painted there lands anywhere.
int DeviceSide(LONG logical, int scale) {
  // One more than the largest side cairo accepts, so the clamp keeps an oversized area oversized
  // while the result fits an int: 20000 logical pixels at scale 2 give 40000, returned as 32768.
  // The product is taken in long long so that it cannot overflow first.
  constexpr long long kBeyondImages = 32768;
  return static_cast<int>(std::min(static_cast<long long>(logical) * scale, kBeyondImages));
}

SurfacePtr ClientSurface(HWND window, int scale) {
  const RECT client = ClientRect(window);
  SurfacePtr surface(cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, DeviceSide(client.right, scale), DeviceSide(client.bottom, scale)));
  // With the device scale set, painting code keeps using logical coordinates: a client area 300
  // wide at scale 2 has 600 device pixels, and a line drawn to x = 300 still ends at its right
  // edge.
  cairo_surface_set_device_scale(surface.get(), scale, scale);
  return surface;
}

bool Usable(cairo_surface_t* surface) {
  return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

void HeadlessBackend::Pump() {
  events::DeliverPostedMessages();
  const LONGLONG now = PerformanceCount();
  // The due timers are copied out because a handler may set or kill timers, which would upset an
  // iteration over the map itself. A timer set by a handler is not in the copy and waits for a
  // later pump.
  std::vector<std::pair<Schedule, TimerKey>> due;
  for (const auto& [key, schedule] : timers_) {
    if (schedule.dueTicks <= now) due.emplace_back(schedule, key);
  }
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first.dueTicks, a.first.order) < std::tie(b.first.dueTicks, b.first.order);
  });
  for (const auto& [schedule, key] : due) {
    // An earlier handler may have killed or restarted this timer.
    auto found = timers_.find(key);
    // TimerSet gives a restarted timer a new order number, while the re-arming below keeps the old
    // one, so a different number means the timer was set again after the copy was made.
    if (found == timers_.end() || found->second.order != schedule.order) continue;
    // Re-armed before the handler runs, so that a handler's own kill or restart has the last word.
    // Counting from now merges missed periods: with an interval of 10, a timer due at 10 but
    // pumped at 35 fires once and is next due at 45.
    found->second.dueTicks = now + found->second.intervalTicks;
    events::TimerDue(key.first, key.second);
  }
  events::DeliverPostedMessages();
  // Painting removes and may add entries in pendingPaints_, hence the copy. Hidden windows are
  // passed over but keep their entry, so they are painted by a pump after they are shown.
  std::vector<HWND> pending;
  for (const auto& [window, lost] : pendingPaints_) pending.push_back(window);
  for (HWND window : pending) {
    if (IsWindowVisible(window)) PaintOne(window);
  }
}

// The clock must be the one PerformanceCount reads, since Pump takes the time from there and the
// loop ends only as timers move past `end`. Fractions of a tick are rounded: 2.5 ms at 1000 ticks
// a second is 3 ticks.
void HeadlessBackend::RunFor(ManualClock& clock, double milliseconds) {
  const LONGLONG end = clock.Now() + std::llround(milliseconds * clock.Frequency() / 1000.0);
  for (;;) {
    // Starting one past the end doubles as the mark for "no timer due in time", whereas a timer
    // due exactly at `end` still fires in the loop.
    LONGLONG next = end + 1;
    for (const auto& [key, schedule] : timers_) next = std::min(next, schedule.dueTicks);
    if (next > end) break;
    // A timer may already be overdue; the clock then stays where it is instead of going back to
    // the due time.
    clock.Set(std::max(next, clock.Now()));
    Pump();
  }
  clock.Set(end);
  Pump();
}

cairo_surface_t* HeadlessBackend::Surface(HWND window) const {
  auto found = surfaces_.find(window);
  return found == surfaces_.end() ? nullptr : found->second.get();
}

// The coordinates are device pixels, so at scale 2 the logical point (10, 5) begins at (20, 10).
std::uint32_t HeadlessBackend::Pixel(HWND window, int x, int y) const {
  cairo_surface_t* surface = Surface(window);
  if (surface == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
      y >= cairo_image_surface_get_height(surface)) {
    return 0;
  }
  // Cairo requires a flush before the pixel memory is read directly, so that pending drawing has
  // reached it.
  cairo_surface_flush(surface);
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

std::size_t HeadlessBackend::ScheduledTimers(HWND window) const {
  return static_cast<std::size_t>(std::count_if(
      timers_.begin(), timers_.end(),
      [window](const auto& t) { return window == nullptr || t.first.first == window; }));
}

void HeadlessBackend::SetScale(int scale) {
  if (scale < 1 || scale == scale_) return;
  scale_ = scale;
  // ResizeSurface replaces the mapped surface but leaves the keys alone, so the iteration stays
  // valid. It reads scale_, which therefore has to be set first.
  for (auto& [window, surface] : surfaces_) {
    ResizeSurface(window);
    // The whole client area is marked as lost, because the core may regard the window as fully
    // valid and would otherwise draw nothing at the new resolution.
    pendingPaints_[window] = ClientRect(window);
  }
  events::DesktopScaleChanged(scale);
}

void HeadlessBackend::WindowCreated(HWND window) {
  surfaces_[window] = ClientSurface(window, scale_);
}

void HeadlessBackend::WindowDestroyed(HWND window) {
  surfaces_.erase(window);
  pendingPaints_.erase(window);
  std::erase_if(timers_, [window](const auto& t) { return t.first.first == window; });
  if (shownMenu_ && shownMenu_->window == window) shownMenu_.reset();
  if (moveStarted_ == window) moveStarted_ = nullptr;
}

void HeadlessBackend::WindowChanged(HWND window, WindowChange change) {
  if (change == WindowChange::Rect) ResizeSurface(window);
}

void HeadlessBackend::TimerSet(HWND window, UINT_PTR id, UINT elapseMs) {
  // At least one tick, or RunFor would find the timer due again at the same instant forever. At
  // 100 ticks a second, 5 ms comes to 0 ticks and is raised to 1.
  const LONGLONG interval =
      std::max<LONGLONG>(1, LONGLONG{elapseMs} * PerformanceFrequency() / 1000);
  timers_[{window, id}] = {interval, PerformanceCount() + interval, nextOrder_++};
}

void HeadlessBackend::TimerKilled(HWND window, UINT_PTR id) { timers_.erase({window, id}); }

// Adds an empty rectangle if the window has no entry and leaves a recorded lost area as it is. The
// requested area is not needed here, as the core keeps its own invalid rectangle.
void HeadlessBackend::PaintRequested(HWND window, const RECT&) { pendingPaints_[window]; }

void HeadlessBackend::PaintNow(HWND window) {
  if (IsWindowVisible(window)) PaintOne(window);
}

void HeadlessBackend::RunModalLoop(HWND dialog) {
  if (modalDriver_) modalDriver_(dialog);
}

void HeadlessBackend::ShowSystemMenu(HWND window, HMENU menu, POINT screen) {
  shownMenu_ = ShownMenu{window, menu, screen};
}

void HeadlessBackend::SetClientAreaAnimation(bool animate) {
  // This setting is passed as the pointer argument's own value, not through memory it points to.
  SystemParametersInfo(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<PVOID>(animate), 0);
}

void HeadlessBackend::PaintOne(HWND window) {
  RECT lost{};
  if (auto found = pendingPaints_.find(window); found != pendingPaints_.end()) {
    lost = found->second;
    // Removed before the paint, so that an invalidation made by the handler enters a new request
    // that survives for the next pump.
    pendingPaints_.erase(found);
  }
  cairo_surface_t* surface = Surface(window);
  if (surface == nullptr) return;
  // The context holds its own reference to the surface, so a handler that resizes or destroys the
  // window during the paint does not free what is being drawn on.
  const std::unique_ptr<cairo_t, CairoDeleter> cairo(cairo_create(surface));
  events::Paint(window, cairo.get(), lost);
}

void HeadlessBackend::ResizeSurface(HWND window) {
  auto found = surfaces_.find(window);
  if (found == surfaces_.end()) return;
  SurfacePtr resized = ClientSurface(window, scale_);
  cairo_surface_t* old = found->second.get();
  // The pixels stay where they were until the window paints again (stretched, when the
  // scale changed); the rest of a new surface starts transparent, and is left untouched. A
  // surface in an error state has no pixels to keep, nor room for them; cairo must not be
  // given it as a source, which would leak the pattern it makes for the error.
  if (Usable(old) && Usable(resized.get())) {
    double scaleX = 1.0, scaleY = 1.0;
    cairo_surface_get_device_scale(old, &scaleX, &scaleY);
    const std::unique_ptr<cairo_t, CairoDeleter> cairo(cairo_create(resized.get()));
    cairo_set_source_surface(cairo.get(), old, 0, 0);
    cairo_set_operator(cairo.get(), CAIRO_OPERATOR_SOURCE);
    // Dividing by the old scale gives the old size in logical units, which both surfaces share:
    // 200 device pixels at scale 2 cover 100 units, whatever the new scale is. The rectangle keeps
    // the fill to the area that had pixels.
    cairo_rectangle(cairo.get(), 0, 0, cairo_image_surface_get_width(old) / scaleX,
                    cairo_image_surface_get_height(old) / scaleY);
    cairo_fill(cairo.get());
  }
  found->second = std::move(resized);
}

HeadlessBackend& Use() {
  InstallBackend(std::make_unique<HeadlessBackend>());
  return dynamic_cast<HeadlessBackend&>(CurrentBackend());
}

}  // namespace win::headless
