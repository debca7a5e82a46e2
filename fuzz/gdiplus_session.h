// Starts the graphics functions once for a fuzz target's process, with the tests' pinned font
// set-up, so that text measures and draws the same way in every run and on every machine.
// They stay started until the process ends: each input then costs no start-up.
#pragma once

#include <cstdlib>

#include "platform/gdiplus/gdiplus.h"

namespace fuzz {

inline void StartGdiplus() {
  setenv("FONTCONFIG_FILE", TGC_FUZZ_FONTS_CONF, 1);
  ULONG_PTR token = 0;
  const Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) std::abort();
}

}  // namespace fuzz
