// Starting and stopping the 2-D graphics functions. Start-ups are counted: every function
// other than GdipAlloc and GdipFree fails with GdiplusNotInitialized before the first
// GdiplusStartup and after the GdiplusShutdown that matches the last one still open.
// The first start-up makes the session that holds what the functions remember between calls;
// that shutdown ends it, with all it holds. Start-up and shutdown run on the drawing thread,
// as every function does (gdiplus_flat.h).
#pragma once

#include "platform/gdiplus/gdiplus_types.h"
#include "platform/win/win_types.h"

#pragma GCC visibility push(default)

namespace Gdiplus {

using DebugEventProc = void (*)(int level, char* message);

struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;  // only version 1 exists
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};

// Nothing runs in the background here, so there are no hooks to hand out.
struct GdiplusStartupOutput {};

// `token` receives a value to give to GdiplusShutdown; `output` may be null.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                      GdiplusStartupOutput* output);
// The shutdown that matches the last open start-up writes one line to stderr when objects are
// still alive, with their counts by kind ("GdiplusShutdown: 3 objects still alive: Path 2,
// Brush 1"), and nothing otherwise.
void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus

#pragma GCC visibility pop
