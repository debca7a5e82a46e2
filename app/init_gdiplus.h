// InitGDIPlus: starts the 2-D graphics functions once for the process and stops them when the
// last Start has been matched by a Stop. There is one, `initGdiPlus`, constant data before any
// code runs; its destructor does nothing, so the graphics functions stay up until the
// application object, destroyed before it, calls Stop.
#pragma once

#include "platform/gdiplus/gdiplus_startup.h"

class InitGDIPlus {
 public:
  constexpr InitGDIPlus() = default;
  virtual ~InitGDIPlus() = default;

  // Starts the graphics functions if they are not started; counts the call either way.
  void Start();
  // Uncounts one Start; the last one stops the graphics functions.
  void Stop();

  bool started = false;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput startupInput;
  int refCount = 0;
};

extern constinit InitGDIPlus initGdiPlus;
