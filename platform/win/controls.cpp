// The window procedures of the push button, the static control and the trackbar. They keep
// the controls' state; how a control looks is for the back end.
#include <algorithm>
#include <utility>

#include "platform/win/backend.h"
#include "platform/win/common_controls.h"
#include "platform/win/core_parts.h"
#include "platform/win/dialog.h"
#include "platform/win/window_table.h"

using namespace win;

namespace win::detail {
namespace {

void ControlChanged(HWND window) {
  CurrentBackend().WindowChanged(window, WindowChange::ControlState);
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A disabled button swallows the click: the message still returns 0, but the parent hears
  // nothing. An enabled one reports to its parent with the control id in the low word and
  // BN_CLICKED in the high word.
  if (message == BM_CLICK) {
    if (IsWindowEnabled(window)) {
      SendMessage(GetParent(window), WM_COMMAND,
                  MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), BN_CLICKED),
                  reinterpret_cast<LPARAM>(window));
    }
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(window);
  if (w != nullptr && message == STM_SETICON) {
    // The old icon is handed back and not destroyed here, so whoever set it can still dispose of
    // it.
    HICON previous = w->staticIcon;
    w->staticIcon = reinterpret_cast<HICON>(wParam);
    CurrentBackend().WindowChanged(window, WindowChange::Icon);
    return reinterpret_cast<LRESULT>(previous);
  }
  if (w != nullptr && message == STM_GETICON) return reinterpret_cast<LRESULT>(w->staticIcon);
  return DefWindowProc(window, message, wParam, lParam);
}

// Queries and the two size setters return from inside the switch. Messages that touch the position
// or the range break out of it instead, to share the clamp and the notice to the back end at the
// end.
LRESULT TrackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(window);
  if (w == nullptr) return 0;
  TrackbarState& bar = w->trackbar;
  const int value = static_cast<int>(lParam);
  switch (message) {
    case TBM_GETPOS:
      return bar.pos;
    case TBM_GETRANGEMIN:
      return bar.min;
    case TBM_GETRANGEMAX:
      return bar.max;
    case TBM_GETPAGESIZE:
      return bar.pageSize;
    case TBM_GETLINESIZE:
      return bar.lineSize;
    case TBM_SETPOS:
      bar.pos = value;
      break;
    case TBM_SETRANGE:
      // Both ends travel in one lParam, the minimum in the low word. The cast to short restores
      // the sign: 0xFFF6 becomes -10, not 65526.
      bar.min = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      bar.max = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case TBM_SETRANGEMIN:
      bar.min = value;
      break;
    case TBM_SETRANGEMAX:
      bar.max = value;
      break;
    case TBM_SETPAGESIZE:
    case TBM_SETLINESIZE: {
      int& size = message == TBM_SETPAGESIZE ? bar.pageSize : bar.lineSize;
      const int previous = size;
      size = value;
      ControlChanged(window);
      return previous;
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
  // std::clamp is undefined when its upper bound is below the lower one, hence the std::max. With
  // a range of 0 to 100 and position 50, raising the minimum to 120 gives bounds 120 and 120, so
  // the position becomes 120.
  bar.pos = std::clamp(bar.pos, bar.min, std::max(bar.min, bar.max));
  ControlChanged(window);
  return 0;
}

}  // namespace

void RegisterControlClasses() {
  const std::pair<LPCSTR, WNDPROC> classes[] = {
      {WC_BUTTON, ButtonProc}, {WC_STATIC, StaticProc}, {TRACKBAR_CLASS, TrackbarProc}};
  for (const auto& [name, procedure] : classes) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = name;
    RegisterClass(&windowClass);
  }
}

}  // namespace win::detail

BOOL win::InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  // Only the size is checked; dwICC is not read, so no choice of classes makes the call fail.
  return init != nullptr && init->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

void win::events::ButtonClicked(HWND button) {
  // A hidden button is ignored here; whether it is enabled is left to ButtonProc.
  if (IsWindowVisible(button)) SendMessage(button, BM_CLICK, 0, 0);
}

void win::events::TrackbarScrolled(HWND trackbar, int position, WORD code) {
  win::detail::Window* w = win::detail::Find(trackbar);
  // The state is changed directly, not by a message, so the class procedure is compared first to
  // turn away windows that are no trackbars.
  if (w == nullptr || w->windowClass.lpfnWndProc != win::detail::TrackbarProc) return;
  win::detail::TrackbarState& bar = w->trackbar;
  bar.pos = std::clamp(position, bar.min, std::max(bar.min, bar.max));
  // The back end already shows the position it reported, so it is told only when clamping altered
  // it: 130 in a range of 0 to 100 is stored as 100 and shown again.
  if (bar.pos != position) CurrentBackend().WindowChanged(trackbar, WindowChange::ControlState);
  // Only the two thumb codes carry the position, cut to 16 bits. For other codes the word is 0,
  // and the parent can ask with TBM_GETPOS, since the new position is stored before the message
  // goes out.
  const bool carriesPosition = code == TB_THUMBPOSITION || code == TB_THUMBTRACK;
  SendMessage(GetParent(trackbar), WM_HSCROLL,
              MAKEWPARAM(code, carriesPosition ? static_cast<WORD>(bar.pos) : WORD{0}),
              reinterpret_cast<LPARAM>(trackbar));
}
