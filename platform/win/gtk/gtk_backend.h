// The back end that presents windows on a desktop through GTK 3. A top-level window is a
// GtkWindow holding a GtkFixed at the window's exact client size, whose own drawing is the
// window's WM_ERASEBKGND and WM_PAINT; push buttons, statics and trackbars are GtkButton,
// GtkLabel (or GtkImage for an icon) and GtkScale at their exact rectangles; every other
// child window is a GtkDrawingArea whose "draw" is its WM_PAINT. Their accessibles carry what
// the core keeps for assistive technologies (gtk_accessibles.h). Timers are GLib sources due on
// a grid of their interval on the monotonic clock, so that every timer of one interval wakes the
// program in the same main-loop iteration (gtk_timers.cpp); a modal loop is a nested GMainLoop,
// and the system menu is a GtkMenu popup. The scale factor of the top-level windows is the
// desktop's scale: GTK gives drawing areas cairo contexts at that device scale, and the back
// buffers made for the desktop match them.
//
// Invariants: every native widget, timer source, modal loop and menu belongs to a live window
// and goes with it; signals from GTK reach the core only as events::*, except that focus moves
// made by GTK are told to the core with SetFocus so that the dialog manager sees the real focus.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/win/backend.h"

#pragma GCC visibility push(default)

// GLib's TRUE and FALSE macros would clash with the window system's constants, so the GTK
// types stay opaque here.
using GtkWidget = struct _GtkWidget;
using GtkCssProvider = struct _GtkCssProvider;
using GMainLoop = struct _GMainLoop;
using GObject = struct _GObject;
using GParamSpec = struct _GParamSpec;

namespace win::gtk {

struct WidgetDeleter {
  void operator()(GtkWidget* widget) const;
};
// A widget we made and hold a reference on; resetting destroys it.
using WidgetPtr = std::unique_ptr<GtkWidget, WidgetDeleter>;

struct CssProviderDeleter {
  void operator()(GtkCssProvider* provider) const;
};
struct MainLoopDeleter {
  void operator()(GMainLoop* loop) const;
};

class GtkBackend final : public Backend {
 public:
  // Null when GTK cannot open a display.
  static std::unique_ptr<GtkBackend> Create();
  ~GtkBackend() override;

  void WindowCreated(HWND window) override;
  void WindowDestroyed(HWND window) override;
  void WindowChanged(HWND window, WindowChange change) override;
  void TimerSet(HWND window, UINT_PTR id, UINT elapseMs) override;
  void TimerKilled(HWND window, UINT_PTR id) override;
  void PaintRequested(HWND window, const RECT& area) override;
  void PaintNow(HWND window) override;
  void MessagePosted() override;
  void RunModalLoop(HWND dialog) override;
  void EndModalLoop(HWND dialog) override;
  void ShowSystemMenu(HWND window, HMENU menu, POINT screen) override;
  void BeginMove(HWND window) override;
  bool CanBeginMove() const override;
  void CursorChanged(HCURSOR) override {}
  void Announce(HWND window, const std::string& text) override;

  // For tests: the widget that presents a window (a top-level window's GtkWindow), or null;
  // and how many timers are scheduled.
  GtkWidget* Widget(HWND window);
  std::size_t ScheduledTimers() const { return timers_.size(); }

 private:
  enum class Kind { TopLevel, Button, Label, Icon, Trackbar, Custom };
  struct Presented {
    Kind kind;
    WidgetPtr widget;            // the GtkWindow of a top-level window
    GtkWidget* fixed = nullptr;  // a top-level window's content, owned by its GtkWindow
  };
  using TimerKey = std::pair<HWND, UINT_PTR>;
  struct MenuOwner {
    HWND window;
    WidgetPtr menu;
  };

  GtkBackend();
  Presented* Find(HWND window);
  GtkWidget* ContainerFor(HWND child, POINT* offset);
  void Place(HWND window, Presented& presented);
  void UpdateControl(HWND window, Presented& presented);
  void UpdateIcons(HWND window, Presented& presented);
  void ApplyDialogFont(HWND child, GtkWidget* widget);

  static void OnScaleFactor(GObject* widget, GParamSpec* property, void* data);
  static int OnPostedMessages(void* data);

  std::map<HWND, Presented> windows_;
  std::map<TimerKey, unsigned int> timers_;  // GLib source ids
  std::map<HWND, std::unique_ptr<GMainLoop, MainLoopDeleter>> modalLoops_;
  std::map<std::pair<std::string, int>, std::unique_ptr<GtkCssProvider, CssProviderDeleter>> fonts_;
  std::unique_ptr<GtkCssProvider, CssProviderDeleter> css_;
  MenuOwner shownMenu_{};
  unsigned int postedSource_ = 0;
  unsigned long animationHandler_ = 0;  // follows the desktop's animation setting
};

}  // namespace win::gtk

#pragma GCC visibility pop
