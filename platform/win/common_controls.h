// The common controls: their initialisation and the trackbar. A trackbar keeps its range
// (0 to 100 at first), position (always within the range), page size (20) and line size (1);
// changes made by messages send no notification, moves by the user send WM_HSCROLL to the
// parent.
#pragma once

#include "platform/win/messages.h"
#include "platform/win/window_types.h"

#pragma GCC visibility push(default)

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
inline constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;

namespace win {

// The controls are always there; FALSE only for a record of the wrong size.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

}  // namespace win

inline constexpr LPCSTR TRACKBAR_CLASS = "msctls_trackbar32";
inline constexpr DWORD TBS_HORZ = 0x0000;
inline constexpr DWORD TBS_BOTH = 0x0008;
inline constexpr DWORD TBS_NOTICKS = 0x0010;

inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
inline constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
inline constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
inline constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
inline constexpr UINT TBM_GETLINESIZE = WM_USER + 24;

#pragma GCC visibility pop
