#include "counter/gauge_counter.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "counter/counter_face.h"
#include "counter/wheel_animation.h"
#include "platform/win/accessibility.h"
#include "platform/win/desktop.h"
#include "platform/win/perf_counter.h"
#include "platform/win/timers.h"

using namespace win;

using namespace Gdiplus;

IMPLEMENT_DYNAMIC(CGaugeCounter, CWnd)

BEGIN_MESSAGE_MAP(CGaugeCounter, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_CREATE()
  ON_WM_DPICHANGED_AFTERPARENT()
END_MESSAGE_MAP()

namespace {

SIZE ClientSize(const CWnd& window) {
  RECT client{};
  window.GetClientRect(&client);
  return {client.right - client.left, client.bottom - client.top};
}

// The number a target text reads, whatever the locale's decimal point.
double ReadNumber(const std::string& text) {
  double number = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

// The largest number the wheels can show: every wheel at 9.
double LargestShown(const CounterState& state) {
  return std::pow(10.0, state.digitCount - state.decimalCount) -
         std::pow(10.0, -state.decimalCount);
}

}  // namespace

int CGaugeCounter::OnCreate(LPCREATESTRUCT createStruct) {
  if (CWnd::OnCreate(createStruct) == -1) return -1;
  state.BuildWheels();

  // The first face shows every wheel at 0, whatever the value: the value rolls in from the
  // first due step on.
  const SIZE size = ClientSize(*this);
  state.lastTick = win::PerformanceCount();
  RenderToBackBuffer(size.cx, size.cy);
  win::SetAccessibleRole(m_hWnd, win::AccessibleRole::Status);
  ExposeTarget();
  announcedText = exposedText;

  ::SetTimer(m_hWnd, kAnimationTimerId, kAnimationIntervalMs, nullptr);
  return 0;
}

void CGaugeCounter::OnTimer(UINT_PTR idEvent) {
  if (idEvent == kAnimationTimerId) {
    ExposeTarget();
    const bool due = StepDue(state);
    const SIZE size = ClientSize(*this);
    if (AdvanceWheels(state)) {
      RenderToBackBuffer(size.cx, size.cy);
      // The erase this asks for is answered by OnEraseBkgnd, which erases nothing.
      InvalidateRect(nullptr, TRUE);
    }
    if (due) AnnounceAtRest();
  }
  CWnd::OnTimer(idEvent);
}

void CGaugeCounter::RenderToBackBuffer(int width, int height) {
  const long long scale = win::DesktopScale();
  const long long deviceWidth = width * scale;
  const long long deviceHeight = height * scale;
  if (deviceWidth > kMaxFaceDeviceSide || deviceHeight > kMaxFaceDeviceSide ||
      deviceWidth * deviceHeight > kMaxFaceDevicePixels) {
    // Held as a refused bitmap, so that the following ticks neither try again nor say so again.
    if (backBuffer.bitmap == nullptr || backBuffer.IsDrawable() ||
        backBuffer.bitmap->GetLastStatus() != ValueOverflow) {
      backBuffer.Release();
      backBuffer.bitmap = new Bitmap;
      if (backBuffer.bitmap != nullptr) backBuffer.bitmap->SetStatus(ValueOverflow);
      std::fprintf(stderr,
                   "CGaugeCounter: a face of %lld x %lld device pixels is beyond the largest the "
                   "counter paints (%lld pixels, %d a side); it shows nothing\n",
                   deviceWidth, deviceHeight, kMaxFaceDevicePixels, kMaxFaceDeviceSide);
    }
    return;
  }
  if (backBuffer.bitmap == nullptr || backBuffer.GetWidth() != static_cast<UINT>(width) ||
      backBuffer.GetHeight() != static_cast<UINT>(height)) {
    backBuffer.Create(width, height);
  }
  if (!backBuffer.IsDrawable()) return;

  Graphics* graphics = new Graphics;
  if (graphics == nullptr) return;
  graphics->SetStatus(GdipGetImageGraphicsContext(backBuffer.bitmap->handle, &graphics->handle));
  if (graphics->handle != nullptr) {
    graphics->SetStatus(GdipSetSmoothingMode(graphics->handle, SmoothingModeDefault));
    DrawCounterFace(RectF(0.0f, 0.0f, static_cast<REAL>(width), static_cast<REAL>(height)), state,
                    graphics, &wheelStrips);
  }
  delete graphics;
}

void CGaugeCounter::ExposeTarget() {
  const auto bits = std::bit_cast<std::uint64_t>(state.value);
  if (exposedValueBits == bits) return;
  exposedValueBits = bits;
  exposedText = TargetText(state);
  win::SetAccessibleValue(m_hWnd, {exposedText, ReadNumber(exposedText), 0.0, LargestShown(state)});
}

void CGaugeCounter::AnnounceAtRest() {
  if (exposedText == announcedText || !WheelsAtTargets(state)) return;
  announcedText = exposedText;
  win::AnnounceAccessibly(m_hWnd, announcedText);
}

void CGaugeCounter::OnPaint() {
  CPaintDC dc(this);
  Graphics* graphics = new Graphics;
  if (graphics == nullptr) return;
  graphics->SetStatus(GdipCreateFromHDC(dc.m_hDC, &graphics->handle));
  // A refused back buffer is not read, so that it keeps the status it was refused with.
  if (backBuffer.IsDrawable()) {
    graphics->SetStatus(GdipSetSmoothingMode(graphics->handle, SmoothingModeHighQuality));
    backBuffer.DrawAt(graphics, 0.0, 0.0);
  }
  delete graphics;
}

BOOL CGaugeCounter::OnEraseBkgnd(CDC*) {
  // The back buffer covers the client area: erasing first would only make the counter flicker.
  return TRUE;
}

void CGaugeCounter::OnDestroy() {
  CWnd::OnDestroy();
  ::KillTimer(m_hWnd, kAnimationTimerId);
}

void CGaugeCounter::OnDpiChangedAfterParent() {
  // The back buffer was made for the screen's old resolution and would now be stretched: it is
  // made again and painted at once, since a counter at rest would otherwise never repaint it.
  backBuffer.Release();
  const SIZE size = ClientSize(*this);
  RenderToBackBuffer(size.cx, size.cy);
  InvalidateRect(nullptr, TRUE);
}
