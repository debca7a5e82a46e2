// The window system's basic types and handles, shared by the window-system substitute and the
// graphics substitute. No back end stands behind this header: it only names things.
#pragma once

#include <cstdint>

#pragma GCC visibility push(default)

using BOOL = int;
// Macros, because the toolkit's headers (glib) define the same two names the same guarded
// way: whichever header comes first defines them, and they mean 1 and 0 either way.
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using LONGLONG = std::int64_t;
using ULONG_PTR = std::uintptr_t;
using WCHAR = wchar_t;
using COLORREF = DWORD;  // 0x00BBGGRR
using PVOID = void*;

struct LARGE_INTEGER {
  LONGLONG QuadPart;
};

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

// A logical font as the graphics functions read it. lfFaceName holds up to 31 characters and
// the terminator.
struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[32];
};

// Window handles are opaque values that the window system looks up; a stale or made-up handle
// is recognised as such, never dereferenced.
struct HWND__;
using HWND = HWND__*;

// A device context is what a paint handler draws on; see device_context.h.
struct DeviceContext;
using HDC = DeviceContext*;

#pragma GCC visibility pop
