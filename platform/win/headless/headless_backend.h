// The back end with no display, for tests and off-screen rendering. Each window's client area
// is an ARGB32 image surface; time is the performance counter (a win::ManualClock in tests);
// nothing happens until the owner pumps: Pump delivers queued messages, the timers due at the
// counter's reading and the pending paints of visible windows. The screen has a scale (1 unless
// set): each client area holds scale x scale device pixels per logical pixel, as a window on a
// high-density monitor does; one of more than cairo's largest image side (32767 device pixels)
// either way has none, and its surface is in an error state. A modal loop calls the modal
// driver once with the dialog; if the dialog is still not ended when the driver returns (or
// there is no driver), nothing else could end it, so the loop gives up and DialogBox returns
// -1.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/backend.h"
#include "platform/win/perf_counter.h"
#include "platform/win/resources.h"

#pragma GCC visibility push(default)

namespace win::headless {

class HeadlessBackend final : public Backend {
 public:
  using ModalDriver = std::function<void(HWND dialog)>;
  struct Announcement {
    HWND window;
    std::string text;
  };
  struct ShownMenu {
    HWND window;
    HMENU menu;
    POINT at;
  };

  // Delivers queued messages, then every timer due at the performance counter's reading
  // (each at most once, earliest first), then queued messages again, then pending paints.
  void Pump();
  // Moves the clock forward by `milliseconds`, stopping at every timer's due time on the way
  // to pump there, and pumps once more at the end.
  void RunFor(ManualClock& clock, double milliseconds);

  // Shows every window at `scale` (at least 1) device pixels per logical pixel from now on, as
  // if moved to such a monitor: client areas are made anew at that resolution and painted
  // again at the next pump, and the core is told (events::DesktopScaleChanged).
  void SetScale(int scale);
  int Scale() const { return scale_; }

  // The window's client area, with the scale as its cairo device scale; null for a stale
  // window.
  cairo_surface_t* Surface(HWND window) const;
  // One device pixel of the client area as stored (premultiplied ARGB); 0 outside it.
  std::uint32_t Pixel(HWND window, int x, int y) const;
  // How many timers are scheduled, for one window or for all.
  std::size_t ScheduledTimers(HWND window = nullptr) const;
  std::optional<ShownMenu> LastShownMenu() const { return shownMenu_; }
  // The window whose last move BeginMove started; there is no one to carry it out.
  HWND LastMoveStarted() const { return moveStarted_; }
  // Whether moves can be started, as on a desktop whose compositor moves windows only from a
  // pointer press (false) or on one that moves them by the keyboard too (true, the default).
  void SetCanBeginMove(bool can) { canBeginMove_ = can; }
  // The desktop's animation setting, as a desktop would change it (SPI_GETCLIENTAREAANIMATION).
  static void SetClientAreaAnimation(bool animate);
  HCURSOR Cursor() const { return cursor_; }
  // Every announcement made, oldest first.
  const std::vector<Announcement>& Announcements() const { return announcements_; }
  void SetModalDriver(ModalDriver driver) { modalDriver_ = std::move(driver); }

  void WindowCreated(HWND window) override;
  void WindowDestroyed(HWND window) override;
  void WindowChanged(HWND window, WindowChange change) override;
  void TimerSet(HWND window, UINT_PTR id, UINT elapseMs) override;
  void TimerKilled(HWND window, UINT_PTR id) override;
  void PaintRequested(HWND window, const RECT& area) override;
  void PaintNow(HWND window) override;
  void MessagePosted() override {}
  void RunModalLoop(HWND dialog) override;
  void EndModalLoop(HWND) override {}
  void ShowSystemMenu(HWND window, HMENU menu, POINT screen) override;
  void BeginMove(HWND window) override { moveStarted_ = window; }
  bool CanBeginMove() const override { return canBeginMove_; }
  void CursorChanged(HCURSOR cursor) override { cursor_ = cursor; }
  void Announce(HWND window, const std::string& text) override {
    announcements_.push_back({window, text});
  }

 private:
  struct Schedule {
    LONGLONG intervalTicks;
    LONGLONG dueTicks;
    std::uint64_t order;  // equal due times fire in the order they were set
  };
  using TimerKey = std::pair<HWND, UINT_PTR>;

  void PaintOne(HWND window);
  void ResizeSurface(HWND window);

  std::map<HWND, SurfacePtr> surfaces_;
  int scale_ = 1;
  std::map<TimerKey, Schedule> timers_;
  std::uint64_t nextOrder_ = 0;
  // Windows to paint at the next pump, each with the rectangle of its client area that its
  // surface lost and must be drawn again whatever the core thinks is valid (empty for none).
  std::map<HWND, RECT> pendingPaints_;
  std::optional<ShownMenu> shownMenu_;
  HWND moveStarted_ = nullptr;
  bool canBeginMove_ = true;
  HCURSOR cursor_ = nullptr;
  std::vector<Announcement> announcements_;
  ModalDriver modalDriver_;
};

// The installed back end, installing a headless one if none is installed yet. Throws
// std::bad_cast if another kind of back end is installed.
HeadlessBackend& Use();

}  // namespace win::headless

#pragma GCC visibility pop
