#include "counter/gauge_counter.h"

#include <bit>

#include "counter/counter_face.h"
#include "counter/wheel_animation.h"
#include "platform/win/accessibility.h"
#include "platform/win/perf_counter.h"
#include "platform/win/timers.h"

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

}  // namespace

int CGaugeCounter::OnCreate(LPCREATESTRUCT createStruct) {
  if (CWnd::OnCreate(createStruct) == -1) return -1;
  state.BuildWheels();

  // The first face shows every wheel at 0, whatever the value: the value rolls in from the
  // first due step on.
  const SIZE size = ClientSize(*this);
  state.lastTick = win::PerformanceCount();
  RenderToBackBuffer(size.cx, size.cy);
  ExposeTarget();

  ::SetTimer(m_hWnd, kAnimationTimerId, kAnimationIntervalMs, nullptr);
  return 0;
}

void CGaugeCounter::OnTimer(UINT_PTR idEvent) {
  if (idEvent == kAnimationTimerId) {
    ExposeTarget();
    const SIZE size = ClientSize(*this);
    if (AdvanceWheels(state)) {
      RenderToBackBuffer(size.cx, size.cy);
      // The erase this asks for is answered by OnEraseBkgnd, which erases nothing.
      InvalidateRect(nullptr, TRUE);
    }
  }
  CWnd::OnTimer(idEvent);
}

void CGaugeCounter::RenderToBackBuffer(int width, int height) {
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
                    graphics);
  }
  delete graphics;
}

void CGaugeCounter::ExposeTarget() {
  const auto bits = std::bit_cast<std::uint64_t>(state.value);
  if (exposedValueBits == bits) return;
  exposedValueBits = bits;
  win::SetAccessibleText(m_hWnd, TargetText(state));
}

void CGaugeCounter::OnPaint() {
  CPaintDC dc(this);
  Graphics* graphics = new Graphics;
  if (graphics == nullptr) return;
  graphics->SetStatus(GdipCreateFromHDC(dc.m_hDC, &graphics->handle));
  if (backBuffer.bitmap != nullptr) {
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
