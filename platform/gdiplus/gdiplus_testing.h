// Hooks for tests: how many objects of each kind are alive, and a switch that makes GdipAlloc
// fail so that out-of-memory paths can be exercised for real.
#pragma once

#include <array>
#include <cstddef>

namespace Gdiplus::Testing {

enum class ObjectKind {
  Graphics,
  Bitmap,
  Path,
  Brush,
  Pen,
  Matrix,
  Font,
  StringFormat,
  AllocBlock,  // blocks from GdipAlloc not yet given back with GdipFree
  Count,
};

using ObjectCounts = std::array<long, static_cast<std::size_t>(ObjectKind::Count)>;

long LiveObjects(ObjectKind kind);
ObjectCounts LiveObjectCounts();

// While alive, lets `successes` more GdipAlloc calls succeed and makes every later one return
// null. The previous setting comes back when it goes.
class ScopedAllocFailure {
 public:
  explicit ScopedAllocFailure(long successes = 0);
  ~ScopedAllocFailure();
  ScopedAllocFailure(const ScopedAllocFailure&) = delete;
  ScopedAllocFailure& operator=(const ScopedAllocFailure&) = delete;

 private:
  long previous_;
};

}  // namespace Gdiplus::Testing
