// Invalidation and painting. Each window keeps one invalid rectangle (the bounding box of what
// was invalidated) and whether its background must be erased first; the back end asks for the
// paint and the window procedure answers WM_PAINT, bracketing its drawing with BeginPaint and
// EndPaint. BeginPaint validates the window, so several invalidations end in one paint.
#pragma once

#include "platform/win/device_context.h"
#include "platform/win/window_types.h"

#pragma GCC visibility push(default)

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // TRUE if WM_ERASEBKGND left the background unerased
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

namespace win {

// A null rectangle stands for the whole client area.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
// Copies the invalid rectangle; FALSE when nothing is to be painted.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Paints now, through the back end, if anything is invalid.
BOOL UpdateWindow(HWND window);

// The device context draws on what the back end presents for the window, clipped to the
// invalid rectangle; outside a paint that the back end runs it draws nowhere. Sends
// WM_ERASEBKGND first when an erase was asked for.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Fills a rectangle of a device context with the colour a brush stands for (system.h).
void FillWithBrush(HDC dc, const RECT& rect, HBRUSH brush);

}  // namespace win

#pragma GCC visibility pop
