// What assistive technologies learn of a window beyond its text, which is its name: the text
// that a window shows by drawing it (a number painted as digit wheels, say). The owner of the
// window sets it when what the window shows changes in meaning, not on every repaint; the back
// end hands it to the desktop's accessibility interface.
#pragma once

#include <string>

#include "platform/win/window_types.h"

#pragma GCC visibility push(default)

namespace win {

// FALSE for a stale window.
BOOL SetAccessibleText(HWND window, std::string text);
// Empty for a stale window or one whose owner set nothing.
std::string GetAccessibleText(HWND window);

}  // namespace win

#pragma GCC visibility pop
