// Windows: objects behind HWNDs in a tree rooted at the desktop window, each with a class, a
// window procedure, styles, text and a rectangle. Messages go to the procedure directly
// (SendMessage) or through the queue (PostMessage, delivered when the back end pumps).
//
// Invariants: a handle is never reused, so once a window is destroyed every call with its
// handle fails as it would for a made-up one (IsWindow FALSE, SendMessage 0). A child lies in
// its parent's client coordinates; a top-level window's parent is the desktop. The window
// manager draws frames and captions outside the window, so a window's rectangle and its client
// area coincide (GetWindowRect is the client area in screen coordinates).
#pragma once

#include "platform/win/messages.h"
#include "platform/win/window_types.h"

#pragma GCC visibility push(default)

// Window styles
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Class styles
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;  // a child's control identifier
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// GetWindowLongPtr / SetWindowLongPtr
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;

// ShowWindow
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

namespace win {

// Class names are compared without regard to case. Registering a name twice, or without a
// window procedure, fails with 0.
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);
int GetClassName(HWND window, LPSTR buffer, int bufferSize);

// Window positions and sizes are kept within what the window messages carry in their 16-bit
// halves (WM_MOVE, WM_SIZE) and what an X server keeps: CreateWindowEx and MoveWindow clamp a
// position to kMinWindowPosition..kMaxWindowPosition and a size to 0..kMaxWindowSize each way.
// A window's edges and sizes then never overflow; screen coordinates, which add up the
// positions of a window's ancestors, and points mapped between windows stop at the ends of int.
inline constexpr int kMinWindowPosition = -32768;
inline constexpr int kMaxWindowPosition = 32767;
inline constexpr int kMaxWindowSize = 32767;

// Sends WM_NCCREATE and WM_CREATE before it returns; a window whose WM_NCCREATE answers FALSE
// or whose WM_CREATE answers -1 is destroyed again and the result is null. A child needs a
// valid parent; `menu` carries a child's control identifier.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param);
// Sends WM_DESTROY to the window and then to its descendants, then WM_NCDESTROY to the
// descendants and last to the window; its timers and queued messages go with it.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
// A child's parent, or a top-level window's owner; null for the desktop and for failures.
HWND GetParent(HWND window);

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Default processing of every message a window procedure does not handle itself.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LONG_PTR GetWindowLongPtr(HWND window, int index);
// Returns the previous value; 0 and no change for a stale window or an unknown index.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);

BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int bufferSize);
int GetWindowTextLength(HWND window);

BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
// Sends WM_SIZE when the size changes, and invalidates the window when asked to repaint or
// when its class redraws on resizing (CS_HREDRAW, CS_VREDRAW).
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

// Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
// Returns whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();

}  // namespace win

#pragma GCC visibility pop
