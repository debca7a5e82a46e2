#include "platform/win/desktop.h"

#include <cstdint>

using namespace win;

namespace {

int& Scale() {
  static int scale = 1;
  return scale;
}

}  // namespace

HWND win::GetDesktopWindow() {
  // A reserved handle value that no created window ever gets.
  static const HWND desktop = reinterpret_cast<HWND>(std::uintptr_t{0x10010});
  return desktop;
}

int win::DesktopScale() { return Scale(); }

void win::SetDesktopScale(int scale) {
  if (scale >= 1) Scale() = scale;
}
