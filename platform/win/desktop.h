// The desktop window: the root of the window tree and the screen that off-screen bitmaps are
// made compatible with. Its handle is fixed for the life of the process.
#pragma once

#include "platform/win/win_types.h"

HWND GetDesktopWindow();
