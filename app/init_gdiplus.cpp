#include "app/init_gdiplus.h"

void InitGDIPlus::Start() {
  if (!started) {
    started = true;
    // Nothing is reported when this fails: the drawing calls then fail one by one.
    Gdiplus::GdiplusStartup(&token, &startupInput, nullptr);
  }
  ++refCount;
}

void InitGDIPlus::Stop() {
  --refCount;
  if (started && refCount == 0) {
    Gdiplus::GdiplusShutdown(token);
    started = false;
  }
}
