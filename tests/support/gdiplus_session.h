// The graphics functions started for a test, a fuzz target or a benchmark, with the tests' own
// font set-up (fonts.conf beside this file: only the DejaVu fonts, every face name resolving to
// DejaVu Sans), so that text measures and draws the same in every run and on every machine.
// While a session lives the graphics functions are started; its destruction is the matching
// GdiplusShutdown. Sessions nest as start-ups do.
#pragma once

#include "platform/win/win_types.h"

namespace tgc_test {

// Points fontconfig at the tests' font set-up. It only counts before fontconfig first starts
// (the first text measured or drawn, or the first font map made), so call it before that; later
// calls change nothing. A program that starts the graphics functions itself calls it alone.
void PinTestFonts();

// Starting is not what its users test, so a start that fails says so on stderr and aborts: no
// test, fuzz input or benchmark can mean anything without it.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

 private:
  ULONG_PTR token_ = 0;
};

}  // namespace tgc_test
