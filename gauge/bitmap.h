// GBitmap: an off-screen drawing surface holding at most one screen-compatible platform
// bitmap, which starts fully transparent and is copied at its own pixel size (at the screen's
// resolution, which may hold more device pixels). The surface owns its bitmap; making a new
// one or destroying the surface deletes the old one first.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#pragma GCC visibility push(default)

namespace GaugeV3 {

class GBitmap {
 public:
  GBitmap() = default;
  ~GBitmap();
  GBitmap(const GBitmap&) = delete;
  GBitmap& operator=(const GBitmap&) = delete;

  // Releases the held bitmap, then makes one of width x height pixels for the desktop. The
  // surface stays empty without a desktop window or memory for a wrapper; a bitmap the
  // platform refuses is held with a null handle and its status.
  void Create(Gdiplus::INT width, Gdiplus::INT height);
  void Release();
  // True while the surface holds a bitmap the platform made, one that can be drawn on and
  // drawn; false when empty or holding a refused bitmap.
  bool IsDrawable() const { return bitmap != nullptr && bitmap->handle != nullptr; }
  // The held bitmap's size as the platform reports it; 0 when it cannot, or when empty.
  UINT GetWidth() const;
  UINT GetHeight() const;
  // Draws the whole bitmap with its top-left corner at (x, y), one bitmap pixel to one pixel
  // of the target; an empty surface draws nothing. A failure is recorded in `graphics`.
  void DrawAt(Gdiplus::Graphics* graphics, double x, double y) const;

  Gdiplus::Bitmap* bitmap = nullptr;
};

}  // namespace GaugeV3

#pragma GCC visibility pop
