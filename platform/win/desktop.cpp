#include "platform/win/desktop.h"

#include <cstdint>

#include "platform/win/backend.h"
#include "platform/win/messages.h"
#include "platform/win/window_table.h"

namespace {

int& Scale() {
  static int scale = 1;
  return scale;
}

}  // namespace

HWND GetDesktopWindow() {
  // A reserved handle value that no created window ever gets.
  static const HWND desktop = reinterpret_cast<HWND>(std::uintptr_t{0x10010});
  return desktop;
}

int win::DesktopScale() { return Scale(); }

void win::events::DesktopScaleChanged(int scale) {
  if (scale < 1 || scale == Scale()) return;
  Scale() = scale;
  // Whatever a child window keeps for the screen (a back buffer) was made for the old scale.
  for (HWND window : detail::AllWindows()) {
    const detail::Window* w = detail::Find(window);
    if (w != nullptr && (w->style & WS_CHILD) != 0) {
      SendMessage(window, WM_DPICHANGED_AFTERPARENT, 0, 0);
    }
  }
}
