// The objects that wrap a handle: the handle and the last status other than Ok of the calls
// made on it. They live in memory from GdipAlloc, so `new` gives null when that fails (no
// constructor runs); a wrapper deletes its handle when it is destroyed. Callers make the
// handle with the flat function and record its status:
//
//   GraphicsPath* path = new GraphicsPath;
//   if (path != nullptr) path->SetStatus(GdipCreatePath(FillModeAlternate, &path->handle));
//
// A failed creation leaves a null handle; every later call given it fails with a status.
#pragma once

#include <cstddef>

#include "platform/gdiplus/gdiplus_flat.h"

#pragma GCC visibility push(default)

namespace Gdiplus {

class GdiplusBase {
 public:
  // noexcept makes a new-expression check for null instead of constructing into it.
  static void* operator new(std::size_t size) noexcept { return GdipAlloc(size); }
  static void operator delete(void* block) noexcept { GdipFree(block); }
};

template <typename Handle, auto Delete>
class HandleWrapper : public GdiplusBase {
 public:
  HandleWrapper() = default;
  HandleWrapper(const HandleWrapper&) = delete;
  HandleWrapper& operator=(const HandleWrapper&) = delete;
  ~HandleWrapper() {
    if (handle != nullptr) Delete(handle);
  }

  // Records `status` unless it is Ok, and passes it on.
  Status SetStatus(Status status) {
    if (status != Ok) lastStatus = status;
    return status;
  }
  Status GetLastStatus() const { return lastStatus; }

  Handle* handle = nullptr;
  Status lastStatus = Ok;
};

using Graphics = HandleWrapper<GpGraphics, GdipDeleteGraphics>;
using GraphicsPath = HandleWrapper<GpPath, GdipDeletePath>;
using Bitmap = HandleWrapper<GpBitmap, GdipDisposeImage>;
// Every kind of brush has the same handle type, so one wrapper serves them all.
using Brush = HandleWrapper<GpBrush, GdipDeleteBrush>;
using SolidBrush = Brush;
using LinearGradientBrush = Brush;
using PathGradientBrush = Brush;
using Pen = HandleWrapper<GpPen, GdipDeletePen>;
using Matrix = HandleWrapper<GpMatrix, GdipDeleteMatrix>;
using Font = HandleWrapper<GpFont, GdipDeleteFont>;
using StringFormat = HandleWrapper<GpStringFormat, GdipDeleteStringFormat>;

}  // namespace Gdiplus

#pragma GCC visibility pop
