#include "platform/win/desktop.h"

#include <cstdint>

HWND GetDesktopWindow() {
  // A reserved handle value that no created window ever gets.
  static const HWND desktop = reinterpret_cast<HWND>(std::uintptr_t{0x10010});
  return desktop;
}
