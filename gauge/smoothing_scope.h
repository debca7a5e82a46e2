// SmoothingScope: a drawing context's smoothing mode set for the scope's lifetime and set back
// to what it was when the scope ends. Reading the old mode, setting the new one and setting the
// old one back are each recorded in the context's wrapper, in that order, as calls made by
// hand would be; a mode that could not be read is set back as the invalid mode it stays.
#pragma once

#include "platform/gdiplus/gdiplus.h"

#pragma GCC visibility push(default)

namespace GaugeV3 {

class SmoothingScope {
 public:
  SmoothingScope(Gdiplus::Graphics& graphics, Gdiplus::SmoothingMode mode) : graphics_(graphics) {
    graphics_.SetStatus(Gdiplus::GdipGetSmoothingMode(graphics_.handle, &previous_));
    graphics_.SetStatus(Gdiplus::GdipSetSmoothingMode(graphics_.handle, mode));
  }
  ~SmoothingScope() {
    graphics_.SetStatus(Gdiplus::GdipSetSmoothingMode(graphics_.handle, previous_));
  }
  SmoothingScope(const SmoothingScope&) = delete;
  SmoothingScope& operator=(const SmoothingScope&) = delete;

 private:
  Gdiplus::Graphics& graphics_;
  Gdiplus::SmoothingMode previous_ = Gdiplus::SmoothingModeInvalid;
};

}  // namespace GaugeV3

#pragma GCC visibility pop
