// How the window-system core meets the back end that presents its windows.
//
// The core owns every window's state (tree, styles, text, rectangles, timers, invalid areas,
// dialog and control state, menus) and decides what every message and input means. A back end
// only presents: it mirrors windows as native widgets or surfaces when told of changes,
// schedules the timers and paints the core asks for, runs modal loops, shows menus, and hands
// what happened (a timer fell due, a paint is possible, a click, a key, a chosen menu item)
// back through the functions of win::events. It reads window state through the ordinary calls
// (GetWindowLongPtr, GetWindowText, GetWindowRect, TBM_GETPOS, ...).
//
// Exactly one back end is installed, before the first window is made; installing it starts the
// window system, whose own classes (WC_BUTTON, WC_STATIC, TRACKBAR_CLASS, WC_DIALOG) exist from
// then on. The core knows no back end by name: the program installs one (the class library's
// main() installs its default), and a call that needs a back end when none is installed ends
// the process with a message.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/win/window_types.h"

#pragma GCC visibility push(default)

namespace win {

enum class WindowChange {
  Text,
  Rect,
  Visibility,
  Enabled,
  Focus,
  Iconic,
  ControlState,
  Icon,
  Accessible,  // role, value or label (platform/win/accessibility.h)
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The window is in the tree with its class, styles, text and rectangle, not yet visible, and
  // is about to receive WM_NCCREATE.
  virtual void WindowCreated(HWND window) = 0;
  // The window has had WM_DESTROY and is about to get WM_NCDESTROY; its descendants are gone.
  virtual void WindowDestroyed(HWND window) = 0;
  virtual void WindowChanged(HWND window, WindowChange change) = 0;

  // Call events::TimerDue every elapseMs milliseconds until TimerKilled; setting an existing
  // timer again restarts it.
  virtual void TimerSet(HWND window, UINT_PTR id, UINT elapseMs) = 0;
  virtual void TimerKilled(HWND window, UINT_PTR id) = 0;
  // A part of the window became invalid: call events::Paint for it soon.
  virtual void PaintRequested(HWND window, const RECT& area) = 0;
  // Call events::Paint for the window now, if the back end can draw outside its own loop.
  virtual void PaintNow(HWND window) = 0;
  // A message was queued: call events::DeliverPostedMessages soon.
  virtual void MessagePosted() = 0;

  // Runs until EndModalLoop(dialog), or returns early when nothing could ever end the loop.
  virtual void RunModalLoop(HWND dialog) = 0;
  virtual void EndModalLoop(HWND dialog) = 0;
  // Shows the menu at a point on the screen; a chosen item goes to events::MenuCommand.
  virtual void ShowSystemMenu(HWND window, HMENU menu, POINT screen) = 0;
  // Lets the user move the top-level window with the pointer or the arrow keys, as the desktop
  // moves windows (through the window manager where there is one).
  virtual void BeginMove(HWND window) = 0;
  // Whether BeginMove can start a move with no pointer button held. Wayland's compositors move a
  // window only from a press on it, so there the window menu offers no Move.
  virtual bool CanBeginMove() const = 0;
  virtual void CursorChanged(HCURSOR cursor) = 0;
  // Hands a polite message about the window to assistive technologies.
  virtual void Announce(HWND window, const std::string& text) = 0;
};

// Fails (false) once a window exists or another back end has been installed.
bool InstallBackend(std::unique_ptr<Backend> backend);
bool BackendInstalled();
Backend& CurrentBackend();

// What a back end reports to the core. Calls for stale handles are ignored.
namespace events {

// Delivers WM_TIMER (or calls the timer's TIMERPROC) if the timer still exists.
void TimerDue(HWND window, UINT_PTR id);
void DeliverPostedMessages();
// Runs WM_ERASEBKGND and WM_PAINT with a device context on `cairo` (client coordinates), for
// what is invalid plus `area` (the part the back end must redraw anyway; may be empty).
void Paint(HWND window, cairo_t* cairo, const RECT& area);
// A user's click on a push button.
void ButtonClicked(HWND button);
// A user moved a trackbar: the position is set (within the range) and the parent gets
// WM_HSCROLL with the scroll code.
void TrackbarScrolled(HWND trackbar, int position, WORD code);
// A key went down in a window; true if the dialog manager used it (Enter, Escape, and the
// system menu's keys: Alt+Space and F10 show it, Shift+F10 and the Menu key ask the focused
// window for its context menu, which a dialog answers with the system menu).
bool KeyPressed(HWND window, UINT virtualKey, bool alt, bool shift = false);
// A right click, at a point on the screen: WM_CONTEXTMENU.
void ContextMenuRequested(HWND window, POINT screen);
// An item of the menu shown by ShowSystemMenu was chosen: WM_SYSCOMMAND.
void MenuCommand(HWND window, UINT id);
// The window manager's close box.
void CloseRequested(HWND window);
// The window manager minimised or restored the window.
void IconicChanged(HWND window, bool iconic);
// The program's windows are now shown at `scale` device pixels per logical pixel (a window
// moved to another monitor, or the first window appeared): SetDesktopScale takes it, and if it
// changed, every child window gets WM_DPICHANGED_AFTERPARENT. The back end redraws what it
// shows itself. Scales below 1 are ignored.
void DesktopScaleChanged(int scale);

}  // namespace events

}  // namespace win

#pragma GCC visibility pop
