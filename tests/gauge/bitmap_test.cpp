/*
 * Checks an off-screen bitmap surface from creation through drawing to release, including refused
 * sizes and failed allocations. Drawing tests create a surface, usually blacken it, draw it onto a
 * separate canvas and then read back pixels and the context's status. Lifetime tests take the live
 * object counts first and compare them again once the objects should be gone. The fixture's
 * session is built before a test body runs and destroyed after it, so surfaces and canvases local
 * to a test end while GDI+ is still up.
 */
#include "gauge/bitmap.h"

#include <gtest/gtest.h>

#include "platform/gdiplus/gdiplus_testing.h"
#include "tests/support/canvas.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;
using namespace GaugeV3;
using Testing::ObjectKind;
using tgc_test::Alpha;
using tgc_test::Canvas;

class GBitmapTest : public ::testing::Test {
 protected:
  // Fills the whole surface with opaque black through a context opened on it.
  static void FillBlack(GBitmap& surface) {
    // A failed ASSERT in here returns from this helper only, and the calling test carries on.
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(surface.bitmap->handle, &graphics), Ok);
    GpSolidFill* black = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &black), Ok);
    // The rectangle is far larger than the surfaces blackened here, at most 20 x 10, so clipping
    // leaves the whole bitmap covered.
    EXPECT_EQ(GdipFillRectangle(graphics, black, 0, 0, 1000, 1000), Ok);
    GdipDeleteBrush(black);
    GdipDeleteGraphics(graphics);
  }

  tgc_test::GdiplusSession session_;
};

TEST_F(GBitmapTest, EmptySurfaceDrawsNothing) {
  GBitmap surface;
  EXPECT_EQ(surface.bitmap, nullptr);
  surface.Release();
  EXPECT_EQ(surface.bitmap, nullptr);
  Canvas canvas(4, 4);
  // An empty surface is skipped silently with status Ok, unlike a refused bitmap, which reports
  // InvalidParameter further down.
  surface.DrawAt(canvas.context(), 0, 0);
  EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);
  EXPECT_EQ(canvas.Picture().find('#'), std::string::npos);
}

TEST_F(GBitmapTest, CreateGivesATransparentBitmapOfThatSize) {
  // Taken outside the inner scope, so the comparison after it also covers what the destructors of
  // the surface and the canvas give back.
  const auto before = Testing::LiveObjectCounts();
  {
    GBitmap surface;
    surface.Create(17, 9);
    ASSERT_NE(surface.bitmap, nullptr);
    EXPECT_EQ(surface.bitmap->GetLastStatus(), Ok);
    EXPECT_EQ(surface.GetWidth(), 17u);
    EXPECT_EQ(surface.GetHeight(), 9u);
    Canvas canvas(17, 9);
    canvas.CopyFrom(surface.bitmap->handle);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 17; ++x) ASSERT_EQ(canvas.Pixel(x, y), 0u) << x << ", " << y;
    }
    // Making it again replaces the bitmap: one is alive, and the desktop context is gone.
    surface.Create(3, 4);
    EXPECT_EQ(surface.GetWidth(), 3u);
    EXPECT_EQ(Testing::LiveObjects(ObjectKind::Bitmap), before[int(ObjectKind::Bitmap)] + 1);
    EXPECT_EQ(Testing::LiveObjects(ObjectKind::Graphics),
              before[int(ObjectKind::Graphics)] + 1);  // the canvas's own
  }
  EXPECT_EQ(Testing::LiveObjectCounts(), before);
}

TEST_F(GBitmapTest, DrawAtCoversItsPixelSizeAtAFractionalPoint) {
  GBitmap surface;
  surface.Create(20, 10);
  FillBlack(surface);
  Canvas canvas(40, 20);
  ASSERT_EQ(GdipSetSmoothingMode(canvas.graphics(), SmoothingModeHighQuality), Ok);
  surface.DrawAt(canvas.context(), 10.5, 3.25);
  EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);
  // The rectangle from (10.5, 3.25) to (30.5, 13.25): whole pixels inside are opaque, pixels
  // outside untouched, and edge pixels covered by the part of them inside.
  struct Probe {
    int x, y;
    double coverage;
  };
  // Expected coverage is the covered width times the covered height. Column 10 is covered from
  // 10.5 to 11, which is 0.5, and row 3 from 3.25 to 4, which is 0.75, so pixel (10, 3) gets
  // 0.375. At the far corner (30, 13) it is 0.5 x 0.25 = 0.125.
  const Probe probes[] = {
      {11, 4, 1.0},   {29, 12, 1.0},  {20, 8, 1.0},    {9, 8, 0.0},  {31, 8, 0.0},
      {20, 2, 0.0},   {20, 14, 0.0},  {10, 8, 0.5},    {30, 8, 0.5}, {20, 3, 0.75},
      {20, 13, 0.25}, {10, 3, 0.375}, {30, 13, 0.125},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    EXPECT_NEAR(Alpha(canvas.Pixel(p.x, p.y)), p.coverage * 255, 3);
  }
}

TEST_F(GBitmapTest, DrawAtBeyondTheFloatRangeIsRefused) {
  GBitmap surface;
  surface.Create(2, 2);
  FillBlack(surface);
  // Both values are finite doubles but lie beyond the largest float, about 3.4e38. A fresh canvas
  // for each sign keeps the two results apart.
  for (double x : {1e300, -1e300}) {
    Canvas canvas(4, 4);
    surface.DrawAt(canvas.context(), x, 0);
    EXPECT_EQ(canvas.context()->GetLastStatus(), InvalidParameter);
    EXPECT_EQ(canvas.InkBox().Width(), 0);
  }
}

TEST_F(GBitmapTest, RefusedBitmapIsHeldWithItsStatus) {
  GBitmap surface;
  // A zero width is refused, yet the wrapper is kept with a null handle so that the failure can
  // still be read from it. Both sizes then read 0, even the height that was asked for as 5.
  surface.Create(0, 5);
  ASSERT_NE(surface.bitmap, nullptr);
  EXPECT_EQ(surface.bitmap->handle, nullptr);
  EXPECT_EQ(surface.bitmap->GetLastStatus(), InvalidParameter);
  EXPECT_EQ(surface.GetWidth(), 0u);
  EXPECT_EQ(surface.GetHeight(), 0u);
  Canvas canvas(4, 4);
  surface.DrawAt(canvas.context(), 0, 0);
  EXPECT_EQ(canvas.context()->GetLastStatus(), InvalidParameter);
  EXPECT_EQ(canvas.Picture().find('#'), std::string::npos);
}

TEST_F(GBitmapTest, IsDrawableOnlyWhileItHoldsABitmapThePlatformMade) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to plain function pointers, so each row can carry its own
    // setup.
    void (*make)(GBitmap&);
    bool drawable;
  };
  const Case cases[] = {
      {"never made", [](GBitmap&) {}, false},
      {"made", [](GBitmap& s) { s.Create(3, 4); }, true},
      {"refused", [](GBitmap& s) { s.Create(0, 5); }, false},
      {"released",
       [](GBitmap& s) {
         s.Create(3, 4);
         s.Release();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GBitmap surface;
    c.make(surface);
    EXPECT_EQ(surface.IsDrawable(), c.drawable);
  }
}

TEST_F(GBitmapTest, WithoutMemoryForAWrapperTheSurfaceStaysEmpty) {
  GBitmap surface;
  const auto before = Testing::LiveObjectCounts();
  // 0: no wrapper for the desktop context; 1: none for the bitmap.
  for (long successes : {0L, 1L}) {
    SCOPED_TRACE(successes);
    // Each round starts from a good bitmap, so a null pointer after the failing call shows that
    // the old one was dropped.
    surface.Create(5, 5);
    ASSERT_NE(surface.bitmap, nullptr);
    {
      Testing::ScopedAllocFailure failing(successes);
      // The old bitmap goes first, whether or not a new one can be made.
      surface.Create(5, 5);
    }
    EXPECT_EQ(surface.bitmap, nullptr);
    EXPECT_EQ(Testing::LiveObjectCounts(), before);
  }
}

}  // namespace
