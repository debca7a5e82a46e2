// The desktop window: the root of the window tree and the screen that off-screen bitmaps are
// made compatible with. Its handle is fixed for the life of the process.
#pragma once

#include "platform/win/win_types.h"

HWND GetDesktopWindow();

namespace win {

// Device pixels per logical pixel, each way, of the screen the program's windows are shown
// on, as the back end last reported it (events::DesktopScaleChanged); 1 until it does. Window
// rectangles, client areas and every size the program sees stay in logical pixels; only
// bitmaps made for the desktop hold this many more pixels.
int DesktopScale();

}  // namespace win
