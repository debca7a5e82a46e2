/*
 * Draws with line and path gradient brushes, and through matrices and world transforms, onto small
 * canvases and compares pixels with positions worked out by hand. The black-to-red ramps turn a
 * colour check into a position check, because red divided by 255 is the fraction along the ramp.
 * Other tests pass malformed arguments and expect a particular error status. The fixture's session
 * spans each test body, and handles are created and deleted within it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "tests/support/canvas.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;
using tgc_test::Alpha;
using tgc_test::Canvas;
using tgc_test::Red;

// Gradients run from black to red, so the red channel reads 255 times the position.
constexpr ARGB kBlack = 0xFF000000;
constexpr ARGB kRed = 0xFFFF0000;

class GradientTest : public ::testing::Test {
 protected:
  // The caller owns the returned brush and deletes it with GdipDeleteBrush. If creation fails, the
  // expectation is recorded and the pointer comes back as it was left, so tests of refused
  // arguments call the flat function directly instead.
  GpLineGradient* Line(const RectF& rect, LinearGradientMode mode, WrapMode wrap = WrapModeTile) {
    GpLineGradient* brush = nullptr;
    EXPECT_EQ(GdipCreateLineBrushFromRect(&rect, kBlack, kRed, mode, wrap, &brush), Ok);
    return brush;
  }

  tgc_test::GdiplusSession session_;
};

TEST_F(GradientTest, LinearModesRunAcrossTheRectangle) {
  struct Case {
    LinearGradientMode mode;
    std::function<double(double u, double v)> position;  // u, v: fractions across, down
  };
  // Each function maps fractions of the rectangle to a ramp position. Forward diagonal runs from 0
  // at the top left to 1 at the bottom right; backward diagonal runs from 0 at the top right (u =
  // 1, v = 0) to 1 at the bottom left.
  const Case cases[] = {
      {LinearGradientModeHorizontal, [](double u, double) { return u; }},
      {LinearGradientModeVertical, [](double, double v) { return v; }},
      {LinearGradientModeForwardDiagonal, [](double u, double v) { return (u + v) / 2; }},
      {LinearGradientModeBackwardDiagonal, [](double u, double v) { return (1 - u + v) / 2; }},
  };
  const RectF rect(4, 2, 40, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Canvas canvas(48, 24);
    GpLineGradient* brush = Line(rect, c.mode);
    EXPECT_EQ(GdipFillRectangle(canvas.graphics(), brush, rect.X, rect.Y, rect.Width, rect.Height),
              Ok);
    EXPECT_EQ(GdipDeleteBrush(brush), Ok);
    // The probes include the first and last columns and rows inside the rectangle, 4 and 43
    // across, 2 and 21 down, where an offset or a wrapped ramp would show.
    for (int x : {4, 13, 24, 35, 43}) {
      for (int y : {2, 9, 16, 21}) {
        // Colours are compared at pixel centres, hence the half. For x = 24, u is 20.5 / 40 =
        // 0.5125, so the horizontal ramp should read about 131.
        const double u = (x + 0.5 - rect.X) / rect.Width;
        const double v = (y + 0.5 - rect.Y) / rect.Height;
        EXPECT_NEAR(Red(canvas.Pixel(x, y)), 255 * c.position(u, v), 2) << x << ", " << y;
        EXPECT_EQ(Alpha(canvas.Pixel(x, y)), 255);
      }
    }
  }
}

TEST_F(GradientTest, WrapModeDecidesWhatLiesBeyondTheRectangle) {
  struct Case {
    WrapMode wrap;
    double beyond;  // the position seen at x = 49.5, where the plain ramp would be at 1.2375
  };
  // Tiling drops the whole part of 1.2375 and leaves 0.2375, a red of about 61. Flipping runs the
  // second tile backwards, 2 - 1.2375 = 0.7625, about 194. Clamping holds the end colour, 255.
  const Case cases[] = {{WrapModeTile, 0.2375}, {WrapModeTileFlipX, 0.7625}, {WrapModeClamp, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrap);
    Canvas canvas(60, 2);
    GpLineGradient* brush = Line(RectF(0, 0, 40, 2), LinearGradientModeHorizontal, c.wrap);
    EXPECT_EQ(GdipFillRectangle(canvas.graphics(), brush, 0, 0, 60, 2), Ok);
    EXPECT_EQ(GdipDeleteBrush(brush), Ok);
    EXPECT_NEAR(Red(canvas.Pixel(49, 0)), 255 * c.beyond, 2);
  }
}

TEST_F(GradientTest, LineBlendShapesTheRamp) {
  Canvas canvas(100, 1);
  GpLineGradient* brush = Line(RectF(0, 0, 100, 1), LinearGradientModeHorizontal);
  // The blend climbs to full red at the middle and falls back to black. Pixel 24 has its centre at
  // 0.245, giving factor 0.49; pixel 74 at 0.745 gives 2 * (1 - 0.745) = 0.51.
  const REAL factors[] = {0.0f, 1.0f, 0.0f};
  const REAL positions[] = {0.0f, 0.5f, 1.0f};
  ASSERT_EQ(GdipSetLineBlend(brush, factors, positions, 3), Ok);
  EXPECT_EQ(GdipFillRectangle(canvas.graphics(), brush, 0, 0, 100, 1), Ok);
  EXPECT_NEAR(Red(canvas.Pixel(0, 0)), 255 * 0.01, 2);
  EXPECT_NEAR(Red(canvas.Pixel(24, 0)), 255 * 0.49, 2);
  EXPECT_NEAR(Red(canvas.Pixel(49, 0)), 255 * 0.99, 2);
  EXPECT_NEAR(Red(canvas.Pixel(74, 0)), 255 * 0.51, 2);

  const REAL rising[] = {0.0f, 0.6f, 0.4f, 1.0f};
  // This array serves as both factors and positions. Its ends are a valid 0 and 1, so the NaN in
  // the middle is what must be noticed; every ordered comparison with NaN is false, so a check for
  // falling values alone would let it through.
  const REAL nan[] = {0.0f, std::nanf(""), 1.0f};
  GpSolidFill* solid = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(kRed, &solid), Ok);
  struct Case {
    const char* name;
    GpBrush* brush;
    const REAL* factors;
    const REAL* positions;
    INT count;
  };
  // Shortened views of the good array make the bad ends: the first two positions are 0 and 0.5,
  // and starting one element later gives 0.5 and 1. The solid brush comes with valid arrays, so
  // its kind is the reason for refusal.
  const Case bad[] = {
      {"one point", brush, factors, positions, 1},
      {"not ending at 1", brush, factors, positions, 2},
      {"not starting at 0", brush, factors, positions + 1, 2},
      {"falling positions", brush, factors, rising, 4},
      {"NaN factor", brush, nan, positions, 3},
      {"NaN position", brush, factors, nan, 3},
      {"null factors", brush, nullptr, positions, 3},
      {"a solid brush", solid, factors, positions, 3},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GdipSetLineBlend(c.brush, c.factors, c.positions, c.count), InvalidParameter);
  }
  GdipDeleteBrush(solid);
  GdipDeleteBrush(brush);
}

TEST_F(GradientTest, BadGradientRectanglesAreRefused) {
  // One rectangle each for zero width, zero height, a NaN coordinate and an infinite width.
  const RectF rects[] = {RectF(0, 0, 0, 10), RectF(0, 0, 10, 0), RectF(0, std::nanf(""), 1, 1),
                         RectF(0, 0, INFINITY, 1)};
  for (const RectF& rect : rects) {
    GpLineGradient* brush = nullptr;
    EXPECT_EQ(GdipCreateLineBrushFromRect(&rect, kBlack, kRed, LinearGradientModeHorizontal,
                                          WrapModeTile, &brush),
              InvalidParameter);
    // A refused call must leave the output pointer null, so there is nothing to delete.
    EXPECT_EQ(brush, nullptr);
  }
  const RectF good(0, 0, 1, 1);
  GpLineGradient* brush = nullptr;
  // The values 4 here and 5 below are one past the last gradient mode and the last wrap mode. The
  // rectangle is valid, so the enum is what gets refused.
  EXPECT_EQ(GdipCreateLineBrushFromRect(&good, kBlack, kRed, static_cast<LinearGradientMode>(4),
                                        WrapModeTile, &brush),
            InvalidParameter);
  EXPECT_EQ(GdipCreateLineBrushFromRect(&good, kBlack, kRed, LinearGradientModeVertical,
                                        static_cast<WrapMode>(5), &brush),
            InvalidParameter);
}

TEST_F(GradientTest, PathGradientPointsAndSurroundColours) {
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  GpPathGradient* empty = nullptr;
  ASSERT_EQ(GdipCreatePathGradientFromPath(path, &empty), Ok);
  INT count = -1;
  EXPECT_EQ(GdipGetPathGradientPointCount(empty, &count), Ok);
  EXPECT_EQ(count, 0);
  // Five real entries back the largest count tried below, so a count of 5 is refused for exceeding
  // the outline's four points and not for lack of colours.
  ARGB colors[5] = {kBlack, kBlack, kBlack, kBlack, kRed};
  INT one = 1;
  // An outline without points has no place for even one surround colour.
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(empty, colors, &one), InvalidParameter);
  GdipDeleteBrush(empty);

  // The rectangle joins the path after the first brush was made from it, so a second brush is
  // created to see the four corners.
  EXPECT_EQ(GdipAddPathRectangle(path, 0, 0, 10, 10), Ok);
  GpPathGradient* brush = nullptr;
  ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), Ok);
  EXPECT_EQ(GdipGetPathGradientPointCount(brush, &count), Ok);
  EXPECT_EQ(count, 4);
  INT five = 5, zero = 0, four = 4;
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, colors, &five), InvalidParameter);
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, colors, &zero), InvalidParameter);
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, colors, &four), Ok);
  const PointF nanPoint{std::nanf(""), 0};
  EXPECT_EQ(GdipSetPathGradientCenterPoint(brush, &nanPoint), InvalidParameter);
  // Path gradient calls check the kind of brush: a valid line gradient is refused both when
  // setting and when reading.
  GpLineGradient* line = Line(RectF(0, 0, 1, 1), LinearGradientModeHorizontal);
  EXPECT_EQ(GdipSetPathGradientCenterColor(line, kRed), InvalidParameter);
  EXPECT_EQ(GdipGetPathGradientPointCount(line, &count), InvalidParameter);
  GdipDeleteBrush(line);
  GdipDeleteBrush(brush);
  GdipDeletePath(path);
}

TEST_F(GradientTest, PathGradientRunsFromTheCentreToTheOutline) {
  // A circle of radius 20: the centre colour in the middle, the surround colour at the rim.
  Canvas canvas(44, 44);
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  // The box from (2, 2), 40 on a side, puts the centre at (22, 22) and the radius at 20, which the
  // expected values below rely on.
  EXPECT_EQ(GdipAddPathArc(path, 2, 2, 40, 40, 0, 360), Ok);
  GpPathGradient* brush = nullptr;
  ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), Ok);
  EXPECT_EQ(GdipSetPathGradientCenterColor(brush, kRed), Ok);
  const PointF centre{22, 22};
  EXPECT_EQ(GdipSetPathGradientCenterPoint(brush, &centre), Ok);
  INT one = 1;
  // A single colour is accepted for an outline of several points and applies to the whole rim.
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &kBlack, &one), Ok);
  EXPECT_EQ(GdipFillPath(canvas.graphics(), brush, path), Ok);
  EXPECT_NEAR(Red(canvas.Pixel(22, 22)), 255, 12);
  // The centre of pixel 32 lies 10.5 from the middle, so red should be 255 * 0.475, about 121.
  // Pixel 40 below lies about 18.5 out, which still leaves about 19 of red and explains its wider
  // tolerance.
  EXPECT_NEAR(Red(canvas.Pixel(32, 22)), 255 * (1 - 10.5 / 20), 12);  // halfway out
  EXPECT_NEAR(Red(canvas.Pixel(22, 40)), 0, 20);                      // next to the rim
  EXPECT_EQ(Alpha(canvas.Pixel(22, 40)), 255);
  EXPECT_EQ(Alpha(canvas.Pixel(3, 3)), 0);  // outside the circle
  GdipDeleteBrush(brush);
  GdipDeletePath(path);
}

// cairo's time to fill a path gradient grows with the size of its outline on the device, so an
// outline beyond the largest bitmap side, given so or transformed so, is refused with nothing
// drawn; the context fills as before afterwards.
TEST_F(GradientTest, PathGradientsReachingFarOutAreRefused) {
  Canvas canvas(16, 16);
  GpMatrix* identity = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&identity), Ok);
  GpMatrix* farAway = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&farAway), Ok);
  EXPECT_EQ(GdipTranslateMatrix(farAway, 0, 4.0e4f, MatrixOrderAppend), Ok);
  struct Case {
    const char* name;
    RectF outline;
    GpMatrix* world;
    REAL fillY;  // the top of the canvas in the world's coordinates
  };
  // The first outline is itself 6.0e7 wide. The second is only 16 on a side, but its world matrix
  // moves it down by 4.0e4; fillY of -4.0e4 cancels that move, so the filled rectangle still
  // covers the canvas.
  const Case cases[] = {{"far outline", RectF(-3.0e7f, 0, 6.0e7f, 16), identity, 0},
                        {"outline moved far out", RectF(0, 0, 16, 16), farAway, -4.0e4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GpPath* path = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
    EXPECT_EQ(
        GdipAddPathRectangle(path, c.outline.X, c.outline.Y, c.outline.Width, c.outline.Height),
        Ok);
    GpPathGradient* brush = nullptr;
    ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), Ok);
    EXPECT_EQ(GdipSetWorldTransform(canvas.graphics(), c.world), Ok);
    EXPECT_EQ(GdipFillRectangle(canvas.graphics(), brush, 0, c.fillY, 16, 16), ValueOverflow);
    // The world transform stays on the context after a failed fill, so it is reset for the next
    // case and for the solid fill at the end.
    EXPECT_EQ(GdipSetWorldTransform(canvas.graphics(), identity), Ok);
    // One canvas can serve both cases because neither may leave a mark on it.
    EXPECT_EQ(Alpha(canvas.Pixel(8, 8)), 0);
    GdipDeleteBrush(brush);
    GdipDeletePath(path);
  }
  GpSolidFill* red = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(kRed, &red), Ok);
  // An ordinary fill must still work on the same context, which shows that the refusals left it
  // usable.
  EXPECT_EQ(GdipFillRectangle(canvas.graphics(), red, 0, 0, 16, 16), Ok);
  EXPECT_EQ(canvas.Pixel(8, 8), kRed);
  GdipDeleteBrush(red);
  GdipDeleteMatrix(farAway);
  GdipDeleteMatrix(identity);
}

// Returns the matrix in GDI+ order m11, m12, m21, m22, dx, dy, where x' = m11 * x + m21 * y + dx
// and y' = m12 * x + m22 * y + dy.
std::vector<REAL> Elements(GpMatrix* matrix) {
  std::vector<REAL> elements(6);
  EXPECT_EQ(GdipGetMatrixElements(matrix, elements.data()), Ok);
  return elements;
}

TEST_F(GradientTest, MatrixOrderDecidesWhichOperationComesFirst) {
  struct Case {
    MatrixOrder order;
    std::vector<REAL> elements;  // after a translation by (10, 0), then a 90-degree turn
  };
  const Case cases[] = {
      // Append: translate first, then turn: (x, y) -> (-y, x + 10).
      {MatrixOrderAppend, {0, 1, -1, 0, 0, 10}},
      // Prepend: turn first, then translate: (x, y) -> (-y + 10, x).
      {MatrixOrderPrepend, {0, 1, -1, 0, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    GpMatrix* matrix = nullptr;
    ASSERT_EQ(GdipCreateMatrix(&matrix), Ok);
    EXPECT_EQ(GdipTranslateMatrix(matrix, 10, 0, c.order), Ok);
    EXPECT_EQ(GdipRotateMatrix(matrix, 90, c.order), Ok);
    const std::vector<REAL> elements = Elements(matrix);
    // The sine and cosine of 90 degrees are not exact in floating point, so the elements are
    // compared with a tolerance. The clone below must match exactly, as copying involves no
    // arithmetic.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(elements[i], c.elements[i], 1e-5) << i;
    GpMatrix* clone = nullptr;
    ASSERT_EQ(GdipCloneMatrix(matrix, &clone), Ok);
    EXPECT_EQ(Elements(clone), elements);
    EXPECT_EQ(GdipRotateMatrix(matrix, std::nanf(""), c.order), InvalidParameter);
    // MatrixOrder has the values 0 and 1, so 2 is the first one outside it.
    EXPECT_EQ(GdipTranslateMatrix(matrix, 1, 1, static_cast<MatrixOrder>(2)), InvalidParameter);
    GdipDeleteMatrix(clone);
    GdipDeleteMatrix(matrix);
  }
}

TEST_F(GradientTest, WorldTransformMovesDrawing) {
  Canvas canvas(12, 12);
  GpSolidFill* black = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(kBlack, &black), Ok);
  GpMatrix* matrix = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&matrix), Ok);
  // Turn 90 degrees clockwise, then move right by 10: a 4 x 1 bar at (2, 3) stands upright
  // in column 6, rows 2 to 5.
  EXPECT_EQ(GdipRotateMatrix(matrix, 90, MatrixOrderAppend), Ok);
  // With both steps appended, (x, y) goes to (10 - y, x). The bar spans x 2 to 6 and y 3 to 4, so
  // it lands on x 6 to 7 and y 2 to 6. In the other order it would miss that column.
  EXPECT_EQ(GdipTranslateMatrix(matrix, 10, 0, MatrixOrderAppend), Ok);
  ASSERT_EQ(GdipSetWorldTransform(canvas.graphics(), matrix), Ok);
  GpMatrix* readBack = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&readBack), Ok);
  EXPECT_EQ(GdipGetWorldTransform(canvas.graphics(), readBack), Ok);
  // Reading into a separate matrix shows that the context returns the transform it was given; the
  // values are expected back unchanged, so exact equality is used.
  EXPECT_EQ(Elements(readBack), Elements(matrix));

  EXPECT_EQ(GdipFillRectangle(canvas.graphics(), black, 2, 3, 4, 1), Ok);
  EXPECT_EQ(canvas.Picture(),
            "............\n"
            "............\n"
            "......#.....\n"
            "......#.....\n"
            "......#.....\n"
            "......#.....\n"
            "............\n"
            "............\n"
            "............\n"
            "............\n"
            "............\n"
            "............\n");
  GdipDeleteMatrix(readBack);
  GdipDeleteMatrix(matrix);
  GdipDeleteBrush(black);
}

}  // namespace
