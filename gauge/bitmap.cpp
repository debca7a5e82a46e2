/*
 * Statuses of the platform calls are stored in the wrapper objects, not returned, so callers find
 * a failure there.
 */
#include "gauge/bitmap.h"

#include "gauge/narrow.h"
#include "platform/win/desktop.h"

using namespace win;

namespace GaugeV3 {

using namespace Gdiplus;

GBitmap::~GBitmap() { Release(); }

void GBitmap::Create(INT width, INT height) {
  // Runs before the early returns, so a failed Create leaves no old picture behind.
  Release();
  HWND desktopWindow = GetDesktopWindow();
  if (desktopWindow == nullptr) return;
  Graphics* desktop = new Graphics;
  if (desktop == nullptr) return;
  desktop->SetStatus(GdipCreateFromHWND(desktopWindow, &desktop->handle));
  bitmap = new Bitmap;
  if (bitmap != nullptr) {
    bitmap->SetStatus(
        GdipCreateBitmapFromGraphics(width, height, desktop->handle, &bitmap->handle));
  }
  // The desktop context serves only the creation call, and is deleted whether or not that
  // succeeded.
  delete desktop;
}

void GBitmap::Release() {
  delete bitmap;  // disposes the platform bitmap
  // Cleared so that a later Release, from Create or the destructor, deletes null, which does
  // nothing.
  bitmap = nullptr;
}

UINT GBitmap::GetWidth() const {
  UINT width = 0;  // the platform writes nothing when it fails
  if (bitmap != nullptr) bitmap->SetStatus(GdipGetImageWidth(bitmap->handle, &width));
  return width;
}

UINT GBitmap::GetHeight() const {
  UINT height = 0;
  if (bitmap != nullptr) bitmap->SetStatus(GdipGetImageHeight(bitmap->handle, &height));
  return height;
}

void GBitmap::DrawAt(Graphics* graphics, double x, double y) const {
  if (bitmap == nullptr || graphics == nullptr) return;
  // A failed size query gives 0, and the draw call still runs with it.
  const UINT height = GetHeight();
  const UINT width = GetWidth();
  // The explicit size fixes the scale: 40 x 30 at (5, 7) spans 5 to 45 and 7 to 37 in the
  // context's coordinates.
  graphics->SetStatus(GdipDrawImageRect(graphics->handle, bitmap->handle, NarrowToFloat(x),
                                        NarrowToFloat(y), static_cast<REAL>(width),
                                        static_cast<REAL>(height)));
}

}  // namespace GaugeV3
