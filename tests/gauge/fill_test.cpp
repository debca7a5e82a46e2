/*
 * Checks how a fill paints a path: solid colours, linear, band and path gradients, aliased bounds,
 * and images fetched from a host's source by key. Most tests set up a fill, paint it onto a small
 * canvas and compare single pixels with values worked out from pixel centres. The gradients run
 * from black to red, so the red channel reads directly as the blend factor. The remaining tests
 * check the image rectangle arithmetic without drawing, and that painting neither leaks objects
 * nor disturbs drawing modes it should leave alone.
 */
#include "gauge/fill.h"

#include <gtest/gtest.h>

#include <memory>

#include "gauge/shape.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "tests/support/canvas.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;
using namespace GaugeV3;
using tgc_test::Alpha;
using tgc_test::Blue;
using tgc_test::Canvas;
using tgc_test::Red;

constexpr ARGB kBlack = 0xFF000000;
constexpr ARGB kRed = 0xFFFF0000;

class FillTest : public ::testing::Test {
 protected:
  // Paints `fill` into `shape` on the canvas, as the counter face does.
  static void Paint(const GFill& fill, const GShape& shape, Canvas& canvas) {
    // CreatePath hands over a path that the caller must delete. The shape itself is passed where
    // other tests give a RectF, so it also serves as the fill's bounds.
    GraphicsPath* path = shape.CreatePath();
    fill.Paint(canvas.context(), path, shape);
    delete path;
  }

  tgc_test::GdiplusSession session_;
};

// Gradients in these tests run from black to red: the red channel is 255 times the factor.
GFill BlackToRed(std::int32_t kind) {
  GFill fill;
  fill.kind = kind;
  fill.color1 = kBlack;
  fill.color2 = kRed;
  return fill;
}

TEST_F(FillTest, DefaultsAndClone) {
  GFill fill;
  EXPECT_EQ(fill.kind, FillLinearForwardDiagonal);
  EXPECT_EQ(fill.color1, 0xFFFF0000u);
  EXPECT_EQ(fill.color2, 0xFF0000FFu);
  EXPECT_EQ(fill.imageSource, nullptr);
  fill.kind = FillBandVertical;
  fill.imageKey = 2.5;
  // Clone returns a new object owned by the caller, hence the unique_ptr. The values set just
  // before differ from the defaults, so a clone that was merely default-constructed would fail.
  std::unique_ptr<GFill> copy(fill.Clone());
  EXPECT_EQ(copy->kind, FillBandVertical);
  EXPECT_EQ(copy->color1, fill.color1);
  EXPECT_EQ(copy->color2, fill.color2);
  EXPECT_EQ(copy->imageKey, 2.5);
}

TEST_F(FillTest, SolidUsesColor1Only) {
  Canvas canvas(10, 10);
  GFill fill = BlackToRed(FillSolid);
  // The shape covers pixels 2 to 7 on both axes, so (5, 5) is inside and (1, 5) is just outside.
  // Any red at (5, 5) would mean that color2 had leaked in.
  Paint(fill, GShapeRect(2, 2, 6, 6), canvas);
  EXPECT_EQ(canvas.Pixel(5, 5), kBlack);
  EXPECT_EQ(canvas.Pixel(1, 5), 0u);
  EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);
}

TEST_F(FillTest, LinearKindsRunInTheirDirections) {
  struct Case {
    std::int32_t kind;
    // Which corners of the 40 x 40 shape show color1 (factor near 0) and color2 (near 1).
    int startX, startY, endX, endY;
  };
  const Case cases[] = {
      {FillLinearHorizontal, 1, 20, 38, 20},
      {FillLinearVertical, 20, 1, 20, 38},
      {FillLinearForwardDiagonal, 1, 1, 38, 38},   // kind 5: top-left to bottom-right
      {FillLinearBackwardDiagonal, 38, 1, 1, 38},  // kind 4: top-right to bottom-left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Canvas canvas(40, 40);
    Paint(BlackToRed(c.kind), GShapeRect(0, 0, 40, 40), canvas);
    // The thresholds allow for the ramp being one pixel longer at each end, from -1 to 41.
    // Horizontally, pixel 1 has its centre at 1.5, giving 2.5 / 42 of 255, about 15, and pixel 38
    // gives 39.5 / 42, about 240.
    EXPECT_LT(Red(canvas.Pixel(c.startX, c.startY)), 20);
    EXPECT_GT(Red(canvas.Pixel(c.endX, c.endY)), 235);
    EXPECT_NEAR(Red(canvas.Pixel(20, 20)), 128, 8);
  }
}

TEST_F(FillTest, LinearGradientSpansTheBoundsGrownByOne) {
  // FillLinearHorizontal over bounds (10, 10, 100, 20) runs over (9, 9, 102, 22) and tiles:
  // painting a wider path shows the ramp restarting just outside x = 9 and x = 111.
  Canvas canvas(130, 40);
  const GFill fill = BlackToRed(FillLinearHorizontal);
  // The path decides where paint lands and the bounds decide where the gradient lies. Making the
  // path wider than the bounds exposes the tiles on both sides.
  GraphicsPath* path = GShapeRect(0, 10, 130, 20).CreatePath();
  fill.Paint(canvas.context(), path, RectF(10, 10, 100, 20));
  delete path;
  // Pixel x is sampled at its centre, x + 0.5, measured from the ramp's start at 9 over its length
  // of 102. Pixel 60 gives 51.5 / 102, a red of about 129.
  auto factorAt = [](double x) { return (x + 0.5 - 9.0) / 102.0; };
  EXPECT_NEAR(Red(canvas.Pixel(9, 20)), 255 * factorAt(9), 2);
  EXPECT_NEAR(Red(canvas.Pixel(60, 20)), 255 * factorAt(60), 2);
  EXPECT_NEAR(Red(canvas.Pixel(110, 20)), 255 * factorAt(110), 2);
  // The centre 8.5 lies half a pixel before the ramp and wraps to 101.5 / 102, about 254. Pixel
  // 111 lies half a pixel past the end and wraps to 0.5 / 102, about 1.
  EXPECT_GT(Red(canvas.Pixel(8, 20)), 250);  // the end of the previous tile
  EXPECT_LT(Red(canvas.Pixel(111, 20)), 5);  // the start of the next one
}

TEST_F(FillTest, BandIsColor2InTheMiddleAndHalfwayAtThirtyAndSeventyPercent) {
  struct Case {
    std::int32_t kind;
    bool alongX;
  };
  const Case cases[] = {{FillBandHorizontal, true}, {FillBandVertical, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Bounds (1, 1, 198, 198): the gradient rectangle is (0, 0, 200, 200), so pixel i sits
    // at position (i + 0.5) / 200.
    Canvas canvas(200, 200);
    Paint(BlackToRed(c.kind), GShapeRect(1, 1, 198, 198), canvas);
    // Walks along the gradient's axis while the other coordinate stays at the middle, so one probe
    // table serves both directions.
    auto redAt = [&](int i) { return Red(c.alongX ? canvas.Pixel(i, 100) : canvas.Pixel(100, i)); };
    struct Probe {
      int pixel;
      double factor;
    };
    // Pixel 59 sits at 59.5 / 200 = 0.2975 and pixel 139 at 0.6975, just short of the 30 and 70
    // percent points; the tolerance of 6 absorbs the difference. The outer probes are 1 and 198
    // because the shape does not reach pixels 0 and 199.
    const Probe probes[] = {{1, 0.0}, {59, 0.5}, {99, 1.0}, {139, 0.5}, {198, 0.0}};
    for (const Probe& p : probes) EXPECT_NEAR(redAt(p.pixel), 255 * p.factor, 6) << p.pixel;
  }
}

TEST_F(FillTest, PathGradientIsColor2AtTheCentreAndColor1AtTheOutline) {
  Canvas canvas(100, 50);
  GFill fill = BlackToRed(FillPathGradient);
  Paint(fill, GShapeRoundRect(0, 0, 100, 50, 12), canvas);
  EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);
  EXPECT_GT(Red(canvas.Pixel(50, 25)), 245);
  // The centre 75.5 is 25.5 of the 50 pixels from the middle to the right edge, so the factor is
  // 0.49 and red about 125. By the same reckoning pixel 98 gives about 8, and row 1 about 15,
  // close under its limit of 16.
  EXPECT_NEAR(Red(canvas.Pixel(75, 25)), 128, 10);  // halfway from the centre to the right
  EXPECT_LT(Red(canvas.Pixel(98, 25)), 16);
  EXPECT_LT(Red(canvas.Pixel(50, 1)), 16);
  EXPECT_EQ(Alpha(canvas.Pixel(0, 0)), 0);  // the rounded corner stays clear
}

TEST_F(FillTest, KindsWithoutABrushDrawNothingAndSayWhy) {
  // An unsupported kind must not fall back to some other brush: the canvas stays clear and the
  // context's status is what reveals the refusal.
  for (std::int32_t kind : {2, 11, 99, 104, -1}) {
    SCOPED_TRACE(kind);
    Canvas canvas(10, 10);
    Paint(BlackToRed(kind), GShapeRect(0, 0, 10, 10), canvas);
    EXPECT_EQ(canvas.InkBox().Width(), 0);
    EXPECT_EQ(canvas.context()->GetLastStatus(), InvalidParameter);
  }
}

TEST_F(FillTest, FillBoundsFillsTheRectangleAliasedWithColor1) {
  Canvas canvas(10, 10);
  // With antialiasing on, the left edge at 2.5 would leave half-covered pixels. The loop below
  // accepts only alpha 0 or 255, so it proves that the fill switches smoothing off, and the check
  // after it that the old mode comes back.
  ASSERT_EQ(GdipSetSmoothingMode(canvas.graphics(), SmoothingModeAntiAlias), Ok);
  GFill fill = BlackToRed(FillBounds);
  // The path is ignored: the bounds are filled.
  GraphicsPath* path = GShapeRect(0, 0, 1, 1).CreatePath();
  fill.Paint(canvas.context(), path, RectF(2.5f, 2.0f, 5.0f, 5.0f));
  delete path;
  EXPECT_EQ(canvas.Pixel(5, 5), kBlack);
  EXPECT_EQ(Alpha(canvas.Pixel(0, 0)), 0);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const int alpha = Alpha(canvas.Pixel(x, y));
      EXPECT_TRUE(alpha == 0 || alpha == 255) << x << ", " << y;
    }
  }
  SmoothingMode mode = SmoothingModeInvalid;
  EXPECT_EQ(GdipGetSmoothingMode(canvas.graphics(), &mode), Ok);
  EXPECT_EQ(mode, SmoothingModeAntiAlias);
}

TEST_F(FillTest, ImageRectanglesOfTheImageKinds) {
  struct Case {
    const char* name;
    std::int32_t kind;
    float imgWidth, imgHeight;
    RectF bounds, destination, adjustedSource, adjustedDestination;
  };
  // Fit takes the smaller of the two scales and centres the result: 200 x 100 in 100 x 100 scales
  // by 0.5 to 100 x 50, leaving 25 above and below. The adjustment then moves origins but keeps
  // sizes. The larger scales shift the source only, by -1.5 at scale 5 and -3 at scale 10, each
  // axis by its own scale. The small ones shift the source by -0.5 and the destination by 0.1.
  const Case cases[] = {
      {"fit, wider image", FillImageFit, 200, 100, RectF(0, 0, 100, 100), RectF(0, 25, 100, 50),
       RectF(-0.5f, -0.5f, 200, 100), RectF(0.1f, 25.1f, 100, 50)},
      {"fit, same aspect", FillImageFit, 20, 10, RectF(0, 0, 100, 50), RectF(0, 0, 100, 50),
       RectF(-1.5f, -1.5f, 20, 10), RectF(0, 0, 100, 50)},
      {"fit, taller image", FillImageFit, 10, 20, RectF(0, 0, 100, 100), RectF(25, 0, 50, 100),
       RectF(-1.5f, -1.5f, 10, 20), RectF(25, 0, 50, 100)},
      {"stretch", FillImageStretch, 10, 10, RectF(0, 0, 100, 50), RectF(0, 0, 100, 50),
       RectF(-3, -1.5f, 10, 10), RectF(0, 0, 100, 50)},
      {"centre", FillImageCenter, 20, 10, RectF(0, 0, 100, 50), RectF(40, 20, 20, 10),
       RectF(-0.5f, -0.5f, 20, 10), RectF(40.1f, 20.1f, 20, 10)},
      // A scale of exactly 1.5 takes the small-scale branch.
      {"stretch by 1.5", FillImageStretch, 10, 10, RectF(0, 0, 15, 15), RectF(0, 0, 15, 15),
       RectF(-0.5f, -0.5f, 10, 10), RectF(0.1f, 0.1f, 15, 15)},
  };
  auto expectRect = [](const RectF& actual, const RectF& expected) {
    EXPECT_FLOAT_EQ(actual.X, expected.X);
    EXPECT_FLOAT_EQ(actual.Y, expected.Y);
    EXPECT_FLOAT_EQ(actual.Width, expected.Width);
    EXPECT_FLOAT_EQ(actual.Height, expected.Height);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectF destination = ImageDestination(c.kind, c.imgWidth, c.imgHeight, c.bounds);
    expectRect(destination, c.destination);
    RectF source(0, 0, c.imgWidth, c.imgHeight);
    // Both rectangles are changed in place, so the unadjusted destination has to be checked before
    // this call.
    AdjustImageRects(source, destination);
    expectRect(source, c.adjustedSource);
    expectRect(destination, c.adjustedDestination);
  }
}

// A host's image source with one opaque red image.
class OneImage : public GImageSource {
 public:
  OneImage(int width, int height) {
    // The checks in this constructor are EXPECTs because gtest's ASSERT macros contain a return
    // that does not compile in a constructor.
    image.Create(width, height);
    GpGraphics* graphics = nullptr;
    EXPECT_EQ(GdipGetImageGraphicsContext(image.bitmap->handle, &graphics), Ok);
    GpSolidFill* red = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(kRed, &red), Ok);
    EXPECT_EQ(GdipFillRectangle(graphics, red, 0, 0, width, height), Ok);
    GdipDeleteBrush(red);
    GdipDeleteGraphics(graphics);
  }
  // The pointer refers to a member, so the image stays owned by this source, which must outlive
  // the fills that use it. Keys other than 7.0 have no image.
  GBitmap* GetImage(double key) override { return key == 7.0 ? &image : nullptr; }

  GBitmap image;
};

TEST_F(FillTest, ImageCenterDrawsTheImageAtItsOwnSize) {
  OneImage source(20, 10);
  Canvas canvas(100, 50);
  // Both modes are set to known values first, so that the later checks can tell a mode that was
  // kept or restored from one that was changed.
  ASSERT_EQ(GdipSetSmoothingMode(canvas.graphics(), SmoothingModeAntiAlias), Ok);
  ASSERT_EQ(GdipSetInterpolationMode(canvas.graphics(), InterpolationModeNearestNeighbor), Ok);
  GFill fill;
  fill.kind = FillImageCenter;
  fill.imageSource = &source;
  fill.imageKey = 7.0;
  Paint(fill, GShapeRect(0, 0, 100, 50), canvas);
  EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);
  // Drawn at (40.1, 20.1), 20 x 10.
  EXPECT_EQ(canvas.Pixel(41, 21), kRed);
  // The image spans 40.1 to 60.1 across and 20.1 to 30.1 down. The probes avoid columns 40 and 60,
  // which the 0.1 offset covers only in part.
  EXPECT_EQ(canvas.Pixel(59, 29), kRed);
  EXPECT_EQ(canvas.Pixel(39, 25), 0u);
  EXPECT_EQ(canvas.Pixel(61, 25), 0u);
  EXPECT_EQ(canvas.Pixel(50, 31), 0u);
  SmoothingMode mode = SmoothingModeInvalid;
  InterpolationMode interpolation = InterpolationModeInvalid;
  EXPECT_EQ(GdipGetSmoothingMode(canvas.graphics(), &mode), Ok);
  EXPECT_EQ(GdipGetInterpolationMode(canvas.graphics(), &interpolation), Ok);
  EXPECT_EQ(mode, SmoothingModeAntiAlias);
  EXPECT_EQ(interpolation, InterpolationModeNearestNeighbor);  // untouched by this kind

  // The same canvas is used again. Pixel (2, 2) lies outside the centred image, so red there can
  // only come from the stretched one.
  fill.kind = FillImageStretch;
  Paint(fill, GShapeRect(0, 0, 100, 50), canvas);
  EXPECT_EQ(canvas.Pixel(2, 2), kRed);
  EXPECT_EQ(GdipGetInterpolationMode(canvas.graphics(), &interpolation), Ok);
  EXPECT_EQ(interpolation, InterpolationModeHighQuality);  // and left so
  EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);

  // No image for the key: nothing drawn, and the graphics says so.
  Canvas empty(10, 10);
  fill.imageKey = 1.0;
  Paint(fill, GShapeRect(0, 0, 10, 10), empty);
  EXPECT_EQ(empty.InkBox().Width(), 0);
  EXPECT_EQ(empty.context()->GetLastStatus(), InvalidParameter);
}

TEST_F(FillTest, EveryKindLeavesTheObjectCountsAsItFoundThem) {
  OneImage source(4, 4);
  Canvas canvas(30, 30);
  // Counted after the source and the canvas exist, so a difference at the end can only come from
  // painting. The kinds below include ones that draw nothing, whose early exits must release what
  // they hold too.
  const auto before = Testing::LiveObjectCounts();
  for (std::int32_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 101, 102, 103, 55}) {
    GFill fill;
    fill.kind = kind;
    fill.imageSource = &source;
    fill.imageKey = 7.0;
    Paint(fill, GShapeRoundRect(2, 2, 26, 20, 12), canvas);
  }
  EXPECT_EQ(Testing::LiveObjectCounts(), before);
}

TEST_F(FillTest, WithoutMemoryOrPathNothingIsDrawn) {
  Canvas canvas(10, 10);
  const auto before = Testing::LiveObjectCounts();
  // The path is made before allocations start to fail, so that the failure hits the brush and not
  // the path.
  GraphicsPath* path = GShapeRect(0, 0, 10, 10).CreatePath();
  {
    Testing::ScopedAllocFailure failing;  // no brush wrapper
    BlackToRed(FillSolid).Paint(canvas.context(), path, RectF(0, 0, 10, 10));
  }
  delete path;
  // Read before the calls with a null path, so this status belongs to the missing brush.
  EXPECT_EQ(canvas.context()->GetLastStatus(), InvalidParameter);
  for (std::int32_t kind : {FillSolid, FillLinearVertical, FillPathGradient}) {
    BlackToRed(kind).Paint(canvas.context(), nullptr, RectF(0, 0, 10, 10));
  }
  EXPECT_EQ(canvas.InkBox().Width(), 0);
  EXPECT_EQ(Testing::LiveObjectCounts(), before);
}

}  // namespace
