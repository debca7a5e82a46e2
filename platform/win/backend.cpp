#include "platform/win/backend.h"

#include "platform/win/core_parts.h"
#include "platform/win/desktop.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/window_table.h"

using namespace win;

namespace win {

bool InstallBackend(std::unique_ptr<Backend> backend) {
  if (BackendInstalled() || backend == nullptr || detail::AnyWindowBesidesDesktop()) return false;
  detail::KeepBackend(std::move(backend));
  // The window system starts here: the system's classes are there for the first window, and
  // the desktop answers messages as any window does.
  detail::Find(GetDesktopWindow())->procedure = DefWindowProc;
  detail::RegisterControlClasses();
  detail::RegisterDialogClass();
  return true;
}

void events::ContextMenuRequested(HWND window, POINT screen) {
  if (!IsWindow(window)) return;
  SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
              MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

void events::MenuCommand(HWND window, UINT id) { SendMessage(window, WM_SYSCOMMAND, id, 0); }

void events::CloseRequested(HWND window) { SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void events::IconicChanged(HWND window, bool iconic) {
  detail::Window* w = detail::Find(window);
  if (w == nullptr || ((w->style & WS_MINIMIZE) != 0) == iconic) return;
  if (iconic) {
    w->style |= WS_MINIMIZE;
  } else {
    w->style &= ~WS_MINIMIZE;
  }
  detail::UpdateSystemMenu(*w);
  InvalidateRect(window, nullptr, TRUE);
}

void events::DesktopScaleChanged(int scale) {
  if (scale < 1 || scale == DesktopScale()) return;
  SetDesktopScale(scale);
  // Whatever a child window keeps for the screen (a back buffer) was made for the old scale.
  for (HWND window : detail::AllWindows()) {
    const detail::Window* w = detail::Find(window);
    if (w != nullptr && (w->style & WS_CHILD) != 0) {
      SendMessage(window, WM_DPICHANGED_AFTERPARENT, 0, 0);
    }
  }
}

}  // namespace win
