// The desktop window: the root of the window tree and the screen that off-screen bitmaps are
// made compatible with. Its handle is fixed for the life of the process.
#pragma once

#include "platform/win/win_types.h"

#pragma GCC visibility push(default)

namespace win {

HWND GetDesktopWindow();

// Device pixels per logical pixel, each way, of the screen the program's windows are shown
// on; 1 until someone says otherwise. Window rectangles, client areas and every size the
// program sees stay in logical pixels; only bitmaps made for the desktop hold this many more
// pixels.
int DesktopScale();
// Says which scale the screen has; values below 1 are ignored. Only the value changes: a back
// end reports a change through events::DesktopScaleChanged, which also tells the windows, while
// a program that paints without windows (into a picture for a screen of that scale) sets it
// here.
void SetDesktopScale(int scale);

}  // namespace win

#pragma GCC visibility pop
