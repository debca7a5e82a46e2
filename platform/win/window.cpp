/*
 * Implements window classes, the life of a window from creation to destruction, the default
 * handling of messages, and the calls that read or change a window's text, place, visibility,
 * enabled state and focus. Handles are looked up in the window table, and changes are written to
 * the window's record first, then reported to the back end, then sent to the window procedure as
 * messages. A procedure may destroy any window, so code that needs a record after sending a
 * message has to look it up again. The class registry and the focus are shared by the whole
 * process.
 */
#include "platform/win/window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include "platform/win/backend.h"
#include "platform/win/core_parts.h"
#include "platform/win/desktop.h"
#include "platform/win/menu.h"
#include "platform/win/paint.h"
#include "platform/win/window_table.h"

using namespace win;

namespace win::detail {
namespace {

// The class as registered. The name is an own copy in the caller's spelling, and
// windowClass.lpszClassName points into it.
struct RegisteredClass {
  std::string name;
  WNDCLASS windowClass;
};

std::string Lowered(LPCSTR text) {
  std::string lowered = text ? text : "";
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char above 127 may have.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

struct Core {
  std::unordered_map<std::string, RegisteredClass> classes;  // by lowered name
  HWND focus = nullptr;
};

Core& TheCore() {
  static Core core;
  return core;
}

// Finds a class whatever the case of its name. Null and integer names match nothing, as only
// string names can be registered.
RegisteredClass* FindClass(LPCSTR name) {
  if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  auto found = TheCore().classes.find(Lowered(name));
  return found == TheCore().classes.end() ? nullptr : &found->second;
}

int CopyText(const std::string& text, LPSTR buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  // Cuts the text to leave room for the terminator: "hello" into 4 bytes gives min(5, 3) = 3, so
  // "hel" and a zero.
  const int count = std::min(static_cast<int>(text.size()), bufferSize - 1);
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(count));
  buffer[count] = '\0';
  return count;
}

// The rectangle of a window placed at (x, y) with the given size, each clamped to its range.
RECT Placed(int x, int y, int width, int height) {
  const LONG left = std::clamp(x, kMinWindowPosition, kMaxWindowPosition);
  const LONG top = std::clamp(y, kMinWindowPosition, kMaxWindowPosition);
  return {left, top, left + std::clamp(width, 0, kMaxWindowSize),
          top + std::clamp(height, 0, kMaxWindowSize)};
}

// The window's rectangle moved to (0, 0). A window has no frame of its own here, so its client
// area is its full size.
RECT ClientRect(const Window& window) {
  return {0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

// First pass of destruction: WM_DESTROY goes to the parent before its children, while the whole
// tree still exists. The destroying mark makes a DestroyWindow call from inside the handler return
// FALSE instead of starting over.
void SendDestroyMessages(HWND handle) {
  Window* window = Find(handle);
  if (window == nullptr) return;
  window->destroying = true;
  SendMessage(handle, WM_DESTROY, 0, 0);
  window = Find(handle);
  if (window == nullptr) return;
  // Walks a copy, because a handler may destroy a child and so change the list; handles that have
  // gone are skipped by the lookup at the top.
  for (HWND child : std::vector<HWND>(window->children)) SendDestroyMessages(child);
}

// Second pass of destruction: children are released before their parent, the reverse of the first
// pass. For each window, timers, posted messages, focus and a running modal loop are ended first,
// then the back end is told, and WM_NCDESTROY is the last message before the record is removed.
void Release(HWND handle) {
  Window* window = Find(handle);
  if (window == nullptr) return;
  for (HWND child : std::vector<HWND>(window->children)) Release(child);
  window = Find(handle);
  if (window == nullptr) return;
  Backend& backend = CurrentBackend();
  for (const auto& [id, timer] : window->timers) backend.TimerKilled(handle, id);
  window->timers.clear();
  ForgetPostedMessages(handle);
  if (TheCore().focus == handle) TheCore().focus = nullptr;
  if (window->dialog && window->dialog->modalLoopRunning) backend.EndModalLoop(handle);
  backend.WindowDestroyed(handle);
  // The record must still exist here, or the procedure could not be found or read its user data.
  // It is looked up again afterwards because the handler may have changed the table.
  SendMessage(handle, WM_NCDESTROY, 0, 0);
  window = Find(handle);
  if (window == nullptr) return;
  DestroySystemMenu(*window);
  RemoveWindow(handle);
}

void Notify(HWND window, WindowChange change) { CurrentBackend().WindowChanged(window, change); }

}  // namespace
}  // namespace win::detail

using win::detail::Find;
using win::detail::TheCore;
using win::detail::Window;

// Adds a class and returns a nonzero atom. It returns 0 for a missing procedure, a null or integer
// name, or a name already registered in any mix of case.
ATOM win::RegisterClass(const WNDCLASS* windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
      windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
      win::detail::FindClass(windowClass->lpszClassName) != nullptr) {
    return 0;
  }
  win::detail::RegisteredClass entry{windowClass->lpszClassName, *windowClass};
  const std::string key = win::detail::Lowered(windowClass->lpszClassName);
  auto [it, inserted] = TheCore().classes.emplace(key, std::move(entry));
  // Set only after the entry is in the map: moving a short string can move its characters, so a
  // pointer taken earlier could dangle. Map entries themselves stay put when the table grows.
  it->second.windowClass.lpszClassName = it->second.name.c_str();
  // The caller's menu name is not copied, so its pointer is not kept either.
  it->second.windowClass.lpszMenuName = nullptr;
  return static_cast<ATOM>(0xC000 + TheCore().classes.size());
}

// Refuses while any window has the class, since each window's copy of the WNDCLASS points at the
// name stored in the registry entry.
BOOL win::UnregisterClass(LPCSTR className, HINSTANCE) {
  if (win::detail::FindClass(className) == nullptr) return FALSE;
  for (HWND handle : win::detail::AllWindows()) {
    if (win::detail::Lowered(Find(handle)->className.c_str()) == win::detail::Lowered(className)) {
      return FALSE;  // still in use
    }
  }
  TheCore().classes.erase(win::detail::Lowered(className));
  return TRUE;
}

// The name handed back points into the registry, so it is good only until the class is
// unregistered.
BOOL win::GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* windowClass) {
  const win::detail::RegisteredClass* found = win::detail::FindClass(className);
  if (found == nullptr || windowClass == nullptr) return FALSE;
  *windowClass = found->windowClass;
  windowClass->lpszClassName = found->name.c_str();
  return TRUE;
}

int win::GetClassName(HWND window, LPSTR buffer, int bufferSize) {
  const Window* w = Find(window);
  return w ? win::detail::CopyText(w->className, buffer, bufferSize) : 0;
}

// Builds the record, adds it to the table, tells the back end, then sends WM_NCCREATE and
// WM_CREATE. The procedure can refuse the window by answering FALSE to the first or -1 to the
// second; the window is then destroyed and the result is null.
HWND win::CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                         int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                         LPVOID param) {
  // Before the class: the system's classes come with the back end.
  win::Backend& backend = win::CurrentBackend();
  const win::detail::RegisteredClass* registered = win::detail::FindClass(className);
  if (registered == nullptr) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  // A child must have a live parent. A top-level window may have none, but a stale handle is an
  // error for both.
  if ((child || parent != nullptr) && Find(parent) == nullptr) return nullptr;

  auto record = std::make_unique<Window>();
  Window& window = *record;
  // Only a child keeps the given window as its parent. For a top-level window the parent is the
  // desktop and the given window decides the owner.
  window.parent = child ? parent : GetDesktopWindow();
  window.owner = child ? nullptr : win::detail::TopLevelOf(parent);
  window.windowClass = registered->windowClass;
  window.className = registered->name;
  window.procedure = registered->windowClass.lpfnWndProc;
  // Starts hidden and not minimised, so that the ShowWindow call at the end sees a real change,
  // tells the back end and asks for a paint. The CREATESTRUCT still carries the style as the
  // caller gave it.
  window.style = style & ~(WS_VISIBLE | WS_MINIMIZE);
  window.exStyle = exStyle;
  // For a child, the menu argument carries its numeric identifier.
  window.id = child ? reinterpret_cast<UINT_PTR>(menu) : 0;
  window.text = windowName ? windowName : "";
  window.rect = win::detail::Placed(x, y, width, height);
  const HWND handle = win::detail::AddWindow(std::move(record));

  // Comes before the first message, so the back end already knows the window when its procedure
  // makes calls on it.
  backend.WindowCreated(handle);
  CREATESTRUCT create{
      param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      windowName, className, exStyle};
  // The lookup catches a handler that destroyed its own window yet reported success; DestroyWindow
  // then just returns FALSE.
  if (SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == FALSE ||
      Find(handle) == nullptr) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1 ||
      Find(handle) == nullptr) {
    DestroyWindow(handle);
    return nullptr;
  }
  if ((style & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
  return Find(handle) ? handle : nullptr;
}

// Destroys owned windows, then runs the two passes over the window and its children. It returns
// FALSE for the desktop, a stale handle or a window already being destroyed.
BOOL win::DestroyWindow(HWND window) {
  Window* w = Find(window);
  if (w == nullptr || window == GetDesktopWindow() || w->destroying) return FALSE;
  // Windows it owns go first, as they would be useless without it.
  for (HWND other : win::detail::AllWindows()) {
    // Looked up each time, as destroying one owned window may already have taken others in the
    // list with it.
    if (const Window* o = Find(other); o != nullptr && o->owner == window) DestroyWindow(other);
  }
  win::detail::SendDestroyMessages(window);
  win::detail::Release(window);
  return TRUE;
}

BOOL win::IsWindow(HWND window) { return Find(window) != nullptr ? TRUE : FALSE; }

// Climbs parent links only as long as the window is a child, so ownership does not count, and a
// window is not its own child.
BOOL win::IsChild(HWND parent, HWND window) {
  for (const Window* w = Find(window); w != nullptr && (w->style & WS_CHILD) != 0;
       w = Find(w->parent)) {
    if (w->parent == parent) return TRUE;
  }
  return FALSE;
}

// Gives the parent of a child but the owner of a top-level window, so the desktop stored as a
// top-level window's parent is not reported.
HWND win::GetParent(HWND window) {
  const Window* w = Find(window);
  if (w == nullptr) return nullptr;
  return (w->style & WS_CHILD) != 0 ? w->parent : w->owner;
}

// Does what a window does when its own procedure leaves a message alone. Text, icons and closing
// are handled here rather than in the calls that ask for them, so a procedure can step in by
// answering the message itself.
LRESULT win::DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(window);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
      HBRUSH brush = w->windowClass.hbrBackground;
      // With no brush or no device context nothing is painted, and 0 tells the sender that the
      // background was not erased.
      if (brush == nullptr || wParam == 0) return 0;
      win::FillWithBrush(reinterpret_cast<HDC>(wParam), win::detail::ClientRect(*w), brush);
      return 1;
    }
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      win::detail::Notify(window, win::WindowChange::Text);
      return TRUE;
    case WM_GETTEXT:
      return win::detail::CopyText(w->text, reinterpret_cast<LPSTR>(lParam),
                                   static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command: 0xF012 is handled as 0xF010.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // Goes through WM_CLOSE instead of destroying directly, so the procedure can keep the
          // window open.
          SendMessage(window, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(window, SW_MINIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(window, SW_RESTORE);
          break;
        case SC_MOVE:
          // Only a top-level window that is not minimised can be moved this way, and only if the
          // back end is able to.
          if ((w->style & WS_CHILD) == 0 && (w->style & WS_MINIMIZE) == 0 &&
              win::CurrentBackend().CanBeginMove()) {
            win::CurrentBackend().BeginMove(window);
          }
          break;
        default:
          break;
      }
      return 0;
    case WM_SETICON: {
      HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      win::detail::Notify(window, win::WindowChange::Icon);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->bigIcon : w->smallIcon);
    case WM_CONTEXTMENU:
      // A child passes the request up until a top-level window, the one with a system menu,
      // handles it.
      if ((w->style & WS_CHILD) != 0) return SendMessage(w->parent, message, wParam, lParam);
      if (HMENU menu = GetSystemMenu(window, FALSE)) {
        // Each half is a signed 16-bit coordinate: 0xFFF6 must read as -10, not 65526, for a point
        // left of or above the origin.
        POINT at{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
        // Asked for by key: at the window's top left corner, where the menu opens by key.
        if (at.x == -1 && at.y == -1) {
          at = {0, 0};
          ClientToScreen(window, &at);
        }
        win::CurrentBackend().ShowSystemMenu(window, menu, at);
      }
      return 0;
    default:
      return 0;
  }
}

LONG_PTR win::GetWindowLongPtr(HWND window, int index) {
  const Window* w = Find(window);
  if (w == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->procedure);
    case GWLP_ID:
      return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
      return w->userData;
    default:
      return 0;
  }
}

// Stores a new procedure, identifier or user value and returns the old one. The styles can be read
// by index but not written: they reach the default case, which changes nothing and returns 0.
LONG_PTR win::SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  Window* w = Find(window);
  if (w == nullptr) return 0;
  const LONG_PTR previous = GetWindowLongPtr(window, index);
  switch (index) {
    case GWLP_WNDPROC:
      if (value == 0) return 0;  // a window always has a procedure
      w->procedure = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_ID:
      w->id = static_cast<UINT_PTR>(value);
      break;
    case GWLP_USERDATA:
      w->userData = value;
      break;
    default:
      return 0;
  }
  return previous;
}

// Sent as a message, so a procedure can take over or watch the change; DefWindowProc does the
// storing.
BOOL win::SetWindowText(HWND window, LPCSTR text) {
  if (Find(window) == nullptr) return FALSE;
  return static_cast<BOOL>(SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int win::GetWindowText(HWND window, LPSTR buffer, int bufferSize) {
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(bufferSize),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int win::GetWindowTextLength(HWND window) {
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL win::GetClientRect(HWND window, RECT* rect) {
  const Window* w = Find(window);
  if (w == nullptr || rect == nullptr) return FALSE;
  *rect = win::detail::ClientRect(*w);
  return TRUE;
}

BOOL win::GetWindowRect(HWND window, RECT* rect) {
  const Window* w = Find(window);
  if (w == nullptr || rect == nullptr) return FALSE;
  // The record's rectangle gives only the size here; the position comes from ScreenOrigin. Sums
  // are made in 64 bits so that they cannot overflow before Saturated brings them back to a LONG.
  const POINT origin = win::detail::ScreenOrigin(*w);
  *rect = {origin.x, origin.y,
           win::detail::Saturated(static_cast<long long>(origin.x) + w->rect.right - w->rect.left),
           win::detail::Saturated(static_cast<long long>(origin.y) + w->rect.bottom - w->rect.top)};
  return TRUE;
}

// Subtracts the origin that ClientToScreen adds, so the two undo each other for values that are
// not saturated.
BOOL win::ScreenToClient(HWND window, POINT* point) {
  const Window* w = Find(window);
  if (w == nullptr || point == nullptr) return FALSE;
  const POINT origin = win::detail::ScreenOrigin(*w);
  point->x = win::detail::Saturated(static_cast<long long>(point->x) - origin.x);
  point->y = win::detail::Saturated(static_cast<long long>(point->y) - origin.y);
  return TRUE;
}

BOOL win::ClientToScreen(HWND window, POINT* point) {
  const Window* w = Find(window);
  if (w == nullptr || point == nullptr) return FALSE;
  const POINT origin = win::detail::ScreenOrigin(*w);
  point->x = win::detail::Saturated(static_cast<long long>(point->x) + origin.x);
  point->y = win::detail::Saturated(static_cast<long long>(point->y) + origin.y);
  return TRUE;
}

// Stores the new rectangle, tells the back end, and sends WM_SIZE only if the size changed. A
// repaint follows if asked for, or if the class wants one for the dimension that changed: with
// CS_HREDRAW, going from 100 to 120 wide repaints, while a plain move does not.
BOOL win::MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  Window* w = Find(window);
  if (w == nullptr || window == GetDesktopWindow()) return FALSE;
  const RECT old = w->rect;
  w->rect = win::detail::Placed(x, y, width, height);
  const LONG newWidth = w->rect.right - w->rect.left;
  const LONG newHeight = w->rect.bottom - w->rect.top;
  const bool widthChanged = (old.right - old.left) != newWidth;
  const bool heightChanged = (old.bottom - old.top) != newHeight;
  // Copied now because the WM_SIZE handler may destroy the window, after which the record must not
  // be read.
  const UINT classStyle = w->windowClass.style;
  win::detail::Notify(window, win::WindowChange::Rect);
  if (widthChanged || heightChanged) {
    SendMessage(window, WM_SIZE, 0,
                MAKELPARAM(static_cast<WORD>(newWidth), static_cast<WORD>(newHeight)));
  }
  if (repaint || (widthChanged && (classStyle & CS_HREDRAW) != 0) ||
      (heightChanged && (classStyle & CS_VREDRAW) != 0)) {
    InvalidateRect(window, nullptr, TRUE);
  }
  return TRUE;
}

// Turns the command into style bits, then reports only what differs from before. The result is
// whether the window was visible earlier, not whether the call succeeded.
BOOL win::ShowWindow(HWND window, int command) {
  Window* w = Find(window);
  if (w == nullptr || window == GetDesktopWindow()) return FALSE;
  const BOOL wasVisible = (w->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
  const bool wasIconic = (w->style & WS_MINIMIZE) != 0;
  switch (command) {
    case SW_HIDE:
      w->style &= ~WS_VISIBLE;
      break;
    case SW_MINIMIZE:
      w->style |= WS_VISIBLE | WS_MINIMIZE;
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      w->style = (w->style | WS_VISIBLE) & ~WS_MINIMIZE;
      break;
    default:
      // Other commands, SW_SHOW among them, leave WS_MINIMIZE alone, so showing a hidden minimised
      // window keeps it minimised.
      w->style |= WS_VISIBLE;
      break;
  }
  const bool iconic = (w->style & WS_MINIMIZE) != 0;
  if (iconic != wasIconic) {
    win::detail::UpdateSystemMenu(*w);
    win::detail::Notify(window, win::WindowChange::Iconic);
  }
  if (((w->style & WS_VISIBLE) != 0) != (wasVisible == TRUE)) {
    win::detail::Notify(window, win::WindowChange::Visibility);
  }
  // Showing a window that is already shown in the same state asks for no repaint.
  if ((w->style & WS_VISIBLE) != 0 && (!wasVisible || iconic != wasIconic)) {
    InvalidateRect(window, nullptr, TRUE);
  }
  return wasVisible;
}

// A child is visible only if each ancestor up to its top-level window is too. The climb stops
// there, so the desktop's own style plays no part.
BOOL win::IsWindowVisible(HWND window) {
  for (const Window* w = Find(window); w != nullptr; w = Find(w->parent)) {
    if ((w->style & WS_VISIBLE) == 0) return FALSE;
    if ((w->style & WS_CHILD) == 0) return TRUE;
  }
  return FALSE;
}

BOOL win::IsIconic(HWND window) {
  const Window* w = Find(window);
  return w != nullptr && (w->style & WS_MINIMIZE) != 0 ? TRUE : FALSE;
}

BOOL win::EnableWindow(HWND window, BOOL enable) {
  Window* w = Find(window);
  if (w == nullptr) return FALSE;
  const BOOL wasDisabled = (w->style & WS_DISABLED) != 0 ? TRUE : FALSE;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
  }
  // True only for a real change: a disabled window being enabled (TRUE, TRUE) or an enabled one
  // being disabled (FALSE, FALSE). Repeating the current state sends nothing.
  if ((wasDisabled != FALSE) == (enable != FALSE)) {
    win::detail::Notify(window, win::WindowChange::Enabled);
    SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  }
  return wasDisabled;
}

// Looks at the window's own flag only; a disabled parent does not make its child count as
// disabled.
BOOL win::IsWindowEnabled(HWND window) {
  const Window* w = Find(window);
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

// Moves the focus and returns the window that had it. Null takes the focus away from all windows;
// a stale handle changes nothing.
HWND win::SetFocus(HWND window) {
  if (window != nullptr && Find(window) == nullptr) return nullptr;
  const HWND previous = TheCore().focus;
  if (previous == window) return previous;
  // Stored before any message goes out, so GetFocus already gives the new window inside the
  // WM_KILLFOCUS handler.
  TheCore().focus = window;
  if (previous != nullptr) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed the window, which
  // clears the focus. In either case this window must not be told that it has it.
  if (window != nullptr && TheCore().focus == window) {
    win::detail::Notify(window, win::WindowChange::Focus);
    SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
  return previous;
}

HWND win::GetFocus() { return TheCore().focus; }
