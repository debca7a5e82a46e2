/*
 * Ties start-up and shutdown of the graphics functions to an object's lifetime, through the token
 * they share.
 */
#include "tests/support/gdiplus_session.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gdiplus/gdiplus_startup.h"

namespace tgc_test {

// The final 1 replaces any value already in the environment.
void PinTestFonts() { setenv("FONTCONFIG_FILE", TGC_TEST_FONTS_CONF, 1); }

GdiplusSession::GdiplusSession() {
  // Set before start-up, so fontconfig cannot have been started by it with other fonts.
  PinTestFonts();
  const Gdiplus::GdiplusStartupInput input;
  const Gdiplus::Status status = Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  if (status != Gdiplus::Ok) {
    std::fprintf(stderr, "GdiplusStartup failed with status %d\n", static_cast<int>(status));
    std::abort();
  }
}

GdiplusSession::~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

}  // namespace tgc_test
