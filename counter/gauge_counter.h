// CGaugeCounter: the gauge counter control, a child window that shows its `state` as a row of
// rolling digit wheels.
//
// A host sets `state.style` (and any layout field) before creating the window with CreateEx,
// then writes `state.value` and `state.step` whenever it likes: the window picks them up at
// its next due animation step. Its 25 ms timer drives the animation; the face is painted into
// the back buffer only when a wheel moved or the screen's resolution changed, and a paint only
// copies the back buffer. To assistive technologies the window is a status display whose
// value is the number its wheels roll to, set from creation on and again at the first tick
// after the value changed; once the wheels come to rest on a number other than the one last
// announced (or the creation's), that number is announced, once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "counter/counter_face.h"
#include "counter/counter_state.h"
#include "gauge/bitmap.h"
#include "platform/mfc/wnd.h"

#pragma GCC visibility push(default)

inline constexpr UINT_PTR kAnimationTimerId = 1253;
inline constexpr UINT kAnimationIntervalMs = 25;

// The largest face a counter paints, in device pixels (the client size times the screen's scale,
// each way): an 8K screen's worth (7680 x 4320, 127 MiB of back buffer), with no side longer than
// the drawing library's largest bitmap side. A counter window beyond either keeps no back buffer
// and shows nothing: its back buffer is refused with ValueOverflow, as the drawing library
// refuses a bitmap beyond its largest side, and one line on stderr says so, once for as long as
// the window stays too large.
inline constexpr long long kMaxFaceDevicePixels = 7680LL * 4320;
inline constexpr int kMaxFaceDeviceSide = 32767;

class CGaugeCounter : public CWnd {
  DECLARE_DYNAMIC(CGaugeCounter)

 private:
  // The last face painted, at the client size it was painted for; empty before creation.
  GaugeV3::GBitmap backBuffer;

 public:
  CounterState state;

 protected:
  int OnCreate(LPCREATESTRUCT createStruct);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR idEvent);
  void OnDestroy();
  void OnDpiChangedAfterParent();

  DECLARE_MESSAGE_MAP()

 private:
  // Paints the face into the back buffer at width x height, making the buffer anew when its
  // size differs. A buffer that cannot be made is left empty and nothing is painted.
  void RenderToBackBuffer(int width, int height);
  // Sets the accessible value from the targets when the value differs from the one it was last
  // set for (bit for bit, so that a NaN value is set once too).
  void ExposeTarget();
  // After a due step: announces the exposed number if the wheels are on it and it is new.
  void AnnounceAtRest();

  std::optional<std::uint64_t> exposedValueBits;
  std::string exposedText;
  std::string announcedText;
  // The wheels' strips of the faces painted, so that a wheel that stood still is not drawn again.
  WheelStrips wheelStrips;
};

#pragma GCC visibility pop
