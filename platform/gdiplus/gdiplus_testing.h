// Hooks for tests: how many objects of each kind are alive, a switch that makes GdipAlloc
// fail so that out-of-memory paths can be exercised for real, and a switch that turns off, one
// by one, the ways the graphics functions remember work between calls.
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

// How the graphics functions remember work (platform/gdiplus/door.h says how each works). Each
// way can be turned off alone, and every bound made smaller; none of it changes a pixel drawn,
// so that drawing with everything off is the referee of drawing with everything on.
struct Mechanisms {
  bool memo = true;      // drawings laid on from remembered pictures
  bool deferral = true;  // pictures laid on a bitmap owed to it until its pixels are needed
  bool damage = true;    // a bitmap drawn again laid again only where its pictures differ
  bool layers = true;    // several pictures laid as one remembered picture of what they make
  struct Bounds {
    std::size_t pictures = 1024;
    std::size_t pictureBytes = std::size_t{32} << 20;
    std::size_t largestPicture = std::size_t{4} << 20;   // bytes; larger drawings are drawn
    std::size_t owedBytes = std::size_t{16} << 20;       // a bitmap settles before owing more
    std::size_t laid = 256;                              // pictures a bitmap keeps in mind it holds
    std::size_t contentSteps = 1024;                     // pictures a bitmap's known content names
    std::size_t layouts = 64;                            // laid-out texts
    std::size_t fontRatios = 8;                          // fonts' cell heights per em
    std::size_t pooled = 16;                             // surfaces kept for the next bitmaps
    std::size_t largestPooled = std::size_t{256} << 10;  // bytes of one kept surface
  } bounds;

  // Every way off; the bounds as they are.
  static Mechanisms AllOff();
};

// While alive, the current start-up remembers work as `mechanisms` say; the previous setting
// comes back when it goes. Made after a start-up and gone before its shutdown.
class ScopedMechanisms {
 public:
  explicit ScopedMechanisms(const Mechanisms& mechanisms);
  ~ScopedMechanisms();
  ScopedMechanisms(const ScopedMechanisms&) = delete;
  ScopedMechanisms& operator=(const ScopedMechanisms&) = delete;

 private:
  Mechanisms previous_;
};

// What the current start-up remembers; all zero between the last shutdown and the next
// start-up, when nothing is.
struct Remembered {
  std::size_t pictures = 0;
  std::size_t layouts = 0;
  std::size_t pooled = 0;
  bool session = false;  // a start-up is open and holds its caches
};
Remembered RememberedNow();

}  // namespace Gdiplus::Testing
