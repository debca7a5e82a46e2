// Inside the window-system core: the record behind each HWND and the table that finds it, the
// queue of posted messages and the installed back end. The table calls no other part of the
// core, which all stand on it (window_table.cpp). Records are only reached through Find with a
// handle, and any message sent may destroy the window it went to, so code that sends a message
// looks its record up again afterwards.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/accessibility.h"
#include "platform/win/backend.h"
#include "platform/win/device_context.h"
#include "platform/win/window.h"

namespace win::detail {

struct Timer {
  UINT elapseMs;
  TIMERPROC procedure;
};

struct TrackbarState {
  int min = 0;
  int max = 100;
  int pos = 0;
  int pageSize = 20;
  int lineSize = 1;
};

struct DialogState {
  DLGPROC procedure = nullptr;
  std::string fontName;
  int pointSize = 8;
  SIZE baseUnits{};
  bool modalLoopRunning = false;
  bool ended = false;
  INT_PTR result = -1;
  INT_PTR* resultOut = nullptr;  // DialogBox's result, while it waits for the dialog
};

struct AccessibleState {
  AccessibleRole role = AccessibleRole::Default;
  std::optional<AccessibleValue> value;
  HWND label = nullptr;
};

struct Window {
  HWND handle = nullptr;
  HWND parent = nullptr;  // the desktop for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // in creation order, which is also tab order
  WNDCLASS windowClass{};
  std::string className;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT_PTR id = 0;
  LONG_PTR userData = 0;
  std::string text;
  RECT rect{};  // in the parent's client coordinates
  bool destroying = false;

  RECT invalid{};  // empty: nothing to paint
  bool eraseRequested = false;
  cairo_t* paintTarget = nullptr;  // lent by the back end during events::Paint

  std::map<UINT_PTR, Timer> timers;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  HMENU systemMenu = nullptr;

  std::optional<DialogState> dialog;
  TrackbarState trackbar;
  HICON staticIcon = nullptr;
  AccessibleState accessible;
};

Window* Find(HWND handle);
// Gives the window its handle, keeps it and adds it to its parent's children, last.
HWND AddWindow(std::unique_ptr<Window> window);
// Takes the window out of its parent's children and out of the table.
void RemoveWindow(HWND handle);
// Every live window, parents before their children.
std::vector<HWND> AllWindows();
bool AnyWindowBesidesDesktop();
// A coordinate worked out in 64 bits, stopped at the ends of int.
LONG Saturated(long long value);
POINT ScreenOrigin(const Window& window);
HWND TopLevelOf(HWND window);
void ForgetPostedMessages(HWND window);
bool IsEmpty(const RECT& rect);
// The back end that CurrentBackend gives from now on (InstallBackend checks when it may).
void KeepBackend(std::unique_ptr<Backend> backend);

}  // namespace win::detail
