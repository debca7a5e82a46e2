// The program's resources (strings, icons, dialog templates) and the system's cursors. A
// program adds its resources in our own form at start-up; the loading calls then find them by
// number, as they would in an executable's resource section. Icons and cursors share one
// table of handles: loading the same resource twice gives the same handle.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/window_types.h"

#pragma GCC visibility push(default)

namespace win {

HINSTANCE GetModuleHandle(LPCSTR moduleName);

// Copies at most bufferSize - 1 bytes and a terminator; returns the bytes copied, 0 when there
// is no such string.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize);
// Null when there is no such icon.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// The system cursors (instance null); IDC_ARROW is the only one.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);

}  // namespace win
inline LPCSTR const IDC_ARROW = MAKEINTRESOURCE(32512);

namespace win {

// Sets the cursor shown over the program's windows; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Draws the icon's image nearest to SM_CXICON pixels, at its own size, with its top left
// corner at (x, y).
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

void AddStringResource(UINT id, std::string text);
// The images of one icon, ARGB32 image surfaces in any sizes (square).
void AddIconResource(WORD id, std::vector<SurfacePtr> images);
void AddDialogResource(WORD id, DialogTemplate dialogTemplate);

// What the program's version record says of it, in the words a person reads.
struct VersionResource {
  std::string productName;
  std::string fileDescription;  // one line: what the program is
  std::string productVersion;
};
void SetVersionResource(VersionResource version);
// Null when the program has no version record.
const VersionResource* FindVersionResource();
const DialogTemplate* FindDialogResource(LPCSTR name);
// The images of an icon, for a back end to present; empty for a cursor or a stale handle.
std::vector<cairo_surface_t*> IconImages(HICON icon);

}  // namespace win

#pragma GCC visibility pop
