/*
 * Draws small shapes, lines, text and bitmaps through the flat GDI+ calls and checks the returned
 * status codes together with the exact pixels that come out. Tests share a fixture that holds a
 * session and one opaque black brush; a test usually makes a canvas, draws on its graphics context
 * and reads the result back as single pixels, an ink box or a picture of dots and hashes. Handles
 * made along the way belong to the test, which deletes them itself. Where state on a lent cairo
 * context or the number of live objects matters, it is recorded or set before the calls and
 * compared afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/desktop.h"
#include "tests/support/canvas.h"
#include "tests/support/gdiplus_session.h"

using namespace win;

namespace {

using namespace Gdiplus;
using tgc_test::Alpha;
using tgc_test::Canvas;

// Fully opaque, so its premultiplied form is the same number and a pixel read back can be compared
// with it directly.
constexpr ARGB kBlack = 0xFF000000;

// The session is a member, so it is constructed before SetUp makes the brush and destroyed after
// TearDown has deleted it. Keep any further GDI+ object inside that span.
class GdiplusTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so tests may use black_ without
  // checking it.
  void SetUp() override { ASSERT_EQ(GdipCreateSolidFill(kBlack, &black_), Ok); }
  void TearDown() override { GdipDeleteBrush(black_); }

  // Fills `path` on the canvas and deletes it.
  void FillAndDelete(Canvas& canvas, GpPath* path) {
    // Both checks are EXPECT, not ASSERT, so the path is deleted even when the fill fails. The
    // caller's pointer is dead after this call.
    EXPECT_EQ(GdipFillPath(canvas.graphics(), black_, path), Ok);
    EXPECT_EQ(GdipDeletePath(path), Ok);
  }

  tgc_test::GdiplusSession session_;
  GpSolidFill* black_ = nullptr;
};

// The caller owns the result and must delete it, directly or through FillAndDelete. The check is
// EXPECT because googletest's ASSERT macros return without a value and so cannot be used in a
// function that returns one; if creation fails, the test is marked failed and carries on with
// whatever is in path.
GpPath* NewPath(FillMode mode = FillModeAlternate) {
  GpPath* path = nullptr;
  EXPECT_EQ(GdipCreatePath(mode, &path), Ok);
  return path;
}

// The rectangle spans x from 2 to 3 and y from 3 to 4, which is the whole of pixel (2, 3) and
// nothing else. A half-pixel shift or an inclusive right or bottom edge would show up in the
// picture as a moved or extra mark.
TEST_F(GdiplusTest, AliasedOnePixelRectangleLightsExactlyItsPixel) {
  Canvas canvas(6, 6);
  ASSERT_EQ(GdipFillRectangle(canvas.graphics(), black_, 2.0f, 3.0f, 1.0f, 1.0f), Ok);
  EXPECT_EQ(canvas.Picture(),
            "......\n"
            "......\n"
            "......\n"
            "..#...\n"
            "......\n"
            "......\n");
  EXPECT_EQ(canvas.Pixel(2, 3), kBlack);
}

TEST_F(GdiplusTest, SmoothingDecidesWhetherEdgesArePartlyCovered) {
  // The mode read back need not be the mode set: Default comes back as None and HighQuality as
  // AntiAlias, while the other four come back unchanged.
  struct Case {
    SmoothingMode set, readBack;
    bool antialiased;
  };
  const Case cases[] = {
      {SmoothingModeDefault, SmoothingModeNone, false},
      {SmoothingModeHighSpeed, SmoothingModeHighSpeed, false},
      {SmoothingModeNone, SmoothingModeNone, false},
      {SmoothingModeHighQuality, SmoothingModeAntiAlias, true},
      {SmoothingModeAntiAlias, SmoothingModeAntiAlias, true},
      {SmoothingModeAntiAlias8x8, SmoothingModeAntiAlias8x8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    Canvas canvas(4, 4);
    // Starts as Invalid so that a getter that reports Ok without writing anything is caught by the
    // next check.
    SmoothingMode mode = SmoothingModeInvalid;
    ASSERT_EQ(GdipGetSmoothingMode(canvas.graphics(), &mode), Ok);
    EXPECT_EQ(mode, SmoothingModeNone);  // a new context draws aliased
    ASSERT_EQ(GdipSetSmoothingMode(canvas.graphics(), c.set), Ok);
    ASSERT_EQ(GdipGetSmoothingMode(canvas.graphics(), &mode), Ok);
    EXPECT_EQ(mode, c.readBack);
    // Half of pixel 1 is covered: aliased it is all or nothing, antialiased about half.
    ASSERT_EQ(GdipFillRectangle(canvas.graphics(), black_, 1.5f, 0.0f, 2.0f, 4.0f), Ok);
    // The rectangle runs from x = 1.5 to 3.5, so it covers the right half of column 1: 0.5 * 255
    // is 127.5, hence 128 with a little tolerance. Column 2 is covered whole and must be opaque in
    // either mode.
    const int alpha = Alpha(canvas.Pixel(1, 2));
    if (c.antialiased) {
      EXPECT_NEAR(alpha, 128, 4);
    } else {
      EXPECT_TRUE(alpha == 0 || alpha == 255) << alpha;
    }
    EXPECT_EQ(Alpha(canvas.Pixel(2, 2)), 255);
  }
}

TEST_F(GdiplusTest, SettingsRejectValuesOutsideTheirEnumerations) {
  Canvas canvas(1, 1);
  GpGraphics* g = canvas.graphics();
  // The cast numbers 6, 8 and 6 are the first values past the last enumerator of their types, so
  // they pin the upper bound of each range; the Invalid enumerators pin the lower one.
  EXPECT_EQ(GdipSetSmoothingMode(g, SmoothingModeInvalid), InvalidParameter);
  EXPECT_EQ(GdipSetSmoothingMode(g, static_cast<SmoothingMode>(6)), InvalidParameter);
  EXPECT_EQ(GdipSetInterpolationMode(g, InterpolationModeInvalid), InvalidParameter);
  EXPECT_EQ(GdipSetInterpolationMode(g, static_cast<InterpolationMode>(8)), InvalidParameter);
  EXPECT_EQ(GdipSetTextRenderingHint(g, static_cast<TextRenderingHint>(6)), InvalidParameter);
  EXPECT_EQ(GdipSetTextRenderingHint(g, TextRenderingHintAntiAlias), Ok);
  // Starts at a value other than the one just set, so the comparison below fails if the getter
  // writes nothing.
  TextRenderingHint hint = TextRenderingHintSystemDefault;
  EXPECT_EQ(GdipGetTextRenderingHint(g, &hint), Ok);
  EXPECT_EQ(hint, TextRenderingHintAntiAlias);
  EXPECT_EQ(GdipSetInterpolationMode(g, InterpolationModeHighQuality), Ok);
  InterpolationMode interpolation = InterpolationModeInvalid;
  EXPECT_EQ(GdipGetInterpolationMode(g, &interpolation), Ok);
  // Unlike SmoothingModeHighQuality, which reads back as AntiAlias, this mode is reported just as
  // it was set.
  EXPECT_EQ(interpolation, InterpolationModeHighQuality);
}

// Pixel (6, 6) lies inside both rectangles, which run the same way round. A ray from it crosses
// two edges: an even number, so alternate mode leaves it empty, while the winding sum of two is
// not zero, so winding mode fills it. Pixel (2, 2) is inside the outer rectangle alone and is
// filled in both modes.
TEST_F(GdiplusTest, FillModeDecidesWhetherNestedRectanglesLeaveAHole) {
  for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
    SCOPED_TRACE(mode);
    Canvas canvas(12, 12);
    GpPath* path = NewPath(mode);
    EXPECT_EQ(GdipAddPathRectangle(path, 1.0f, 1.0f, 10.0f, 10.0f), Ok);
    EXPECT_EQ(GdipAddPathRectangle(path, 4.0f, 4.0f, 4.0f, 4.0f), Ok);
    FillAndDelete(canvas, path);
    EXPECT_EQ(Alpha(canvas.Pixel(2, 2)), 255);
    EXPECT_EQ(Alpha(canvas.Pixel(6, 6)), mode == FillModeAlternate ? 0 : 255);
    EXPECT_EQ(Alpha(canvas.Pixel(0, 0)), 0);
  }
}

TEST_F(GdiplusTest, LinesAndArcsJoinUntilTheFigureIsClosed) {
  Canvas canvas(20, 10);
  GpPath* path = NewPath();
  // Two separate lines of one figure: the gap between them is bridged, making a box.
  EXPECT_EQ(GdipAddPathLine(path, 1.0f, 1.0f, 9.0f, 1.0f), Ok);
  // This line starts at (9, 9), directly below the end of the first, so the bridge is the right
  // side of the box; the close that follows adds the left side from (1, 9) up to (1, 1).
  EXPECT_EQ(GdipAddPathLine(path, 9.0f, 9.0f, 1.0f, 9.0f), Ok);
  EXPECT_EQ(GdipClosePathFigure(path), Ok);
  // After the close a new figure starts: no bridge from (1, 9) to (11, 1).
  EXPECT_EQ(GdipAddPathLine(path, 11.0f, 1.0f, 19.0f, 1.0f), Ok);
  // This figure is left open, and the fill closes it with a straight edge from (15, 9) back to
  // (11, 1). That edge lies at x = 11 + (y - 1) / 2: at the centre of row 2, y = 2.5, it is at
  // 11.75, so the first pixel centre to its right is 12.5 and the row starts in column 12. In row
  // 8 it is at 14.75 and the row starts in column 15.
  EXPECT_EQ(GdipAddPathLine(path, 19.0f, 9.0f, 15.0f, 9.0f), Ok);
  FillAndDelete(canvas, path);
  EXPECT_EQ(canvas.Picture(),
            "....................\n"
            ".########..########.\n"
            ".########...#######.\n"
            ".########...#######.\n"
            ".########....######.\n"
            ".########....######.\n"
            ".########.....#####.\n"
            ".########.....#####.\n"
            ".########......####.\n"
            "....................\n");
}

TEST_F(GdiplusTest, ArcAnglesArePolarAnglesOfTheEllipse) {
  // A pie from the centre (32, 12) of a 60 x 20 ellipse, from 0 to 45 degrees clockwise. Its
  // 45-degree ray meets the ellipse at (41.5, 21.5); taken as a parameter angle, 45 degrees
  // would end the arc at (53.2, 19.1), on a ray of only 18 degrees.
  Canvas canvas(64, 24);
  GpPath* path = NewPath();
  // A line of no length still gives the figure a current point at the centre, so the arc is joined
  // to it by a straight edge and the close returns to it. Without it the close would cut off a
  // chord instead of a pie.
  EXPECT_EQ(GdipAddPathLine(path, 32.0f, 12.0f, 32.0f, 12.0f), Ok);
  EXPECT_EQ(GdipAddPathArc(path, 2.0f, 2.0f, 60.0f, 20.0f, 0.0f, 45.0f), Ok);
  EXPECT_EQ(GdipClosePathFigure(path), Ok);
  FillAndDelete(canvas, path);
  const std::string picture = canvas.Picture();
  // The first probe tells the two readings of the angle apart: it lies inside the ellipse but on a
  // ray steeper than 18 degrees, so a parameter angle would leave it empty. The third probe would
  // light if the arc ran past 45 degrees, and the last if it turned counterclockwise, as y grows
  // downwards.
  EXPECT_EQ(Alpha(canvas.Pixel(41, 18)), 255) << picture;  // 35 degrees, 12 from the centre
  EXPECT_EQ(Alpha(canvas.Pixel(58, 13)), 255) << picture;  // near the +x axis
  EXPECT_EQ(Alpha(canvas.Pixel(37, 19)), 0) << picture;    // 55 degrees, 9 from the centre
  EXPECT_EQ(Alpha(canvas.Pixel(40, 8)), 0) << picture;     // above the axis
}

TEST_F(GdiplusTest, FullEllipseAndZeroSizeFigures) {
  Canvas canvas(24, 24);
  GpPath* path = NewPath();
  // A sweep of 720 degrees must count as one full turn. The path is in alternate mode, so an
  // outline traced twice would cancel itself out and leave the disc empty.
  EXPECT_EQ(GdipAddPathArc(path, 2.0f, 2.0f, 20.0f, 20.0f, 90.0f, 720.0f), Ok);
  // A rectangle of no width and an arc of no height enclose nothing. They sit on the left and top
  // borders of the canvas, where the probe at (0, 12) would notice ink along the left edge.
  EXPECT_EQ(GdipAddPathRectangle(path, 0.0f, 0.0f, 0.0f, 24.0f), Ok);
  EXPECT_EQ(GdipAddPathArc(path, 0.0f, 0.0f, 24.0f, 0.0f, 0.0f, 90.0f), Ok);
  FillAndDelete(canvas, path);
  // Probes just inside and outside the radius 10 about (12, 12), on a diagonal.
  const double inside = 12.0 + 9.0 / std::numbers::sqrt2;
  const double outside = 12.0 + 11.0 / std::numbers::sqrt2;
  // Truncation picks pixels 18 and 19, from 18.36 and 19.78. Their centres, 18.5 and 19.5 on both
  // axes, are about 9.2 and 10.6 from (12, 12), so they fall on either side of the radius even
  // after rounding to whole pixels.
  EXPECT_EQ(Alpha(canvas.Pixel(static_cast<int>(inside), static_cast<int>(inside))), 255);
  EXPECT_EQ(Alpha(canvas.Pixel(static_cast<int>(outside), static_cast<int>(outside))), 0);
  // The same test straight up from the centre: the pixel centres at y = 2.5 and 1.5 are about 9.5
  // and 10.5 away, just inside and just outside.
  EXPECT_EQ(Alpha(canvas.Pixel(12, 2)), 255);
  EXPECT_EQ(Alpha(canvas.Pixel(12, 1)), 0);
  EXPECT_EQ(Alpha(canvas.Pixel(0, 12)), 0);
}

// A path of up to 8192 segments fills, and makes a path gradient's outline; more are refused,
// and a refused fill leaves the canvas as it was.
TEST_F(GdiplusTest, PathsBeyondTheirLimitAreRefused) {
  // The loop below adds two segments a line, so 4096 lines reach the limit exactly and 4097 give
  // 8194. A total of 8193 cannot be built this way, which is why the refused case is two above the
  // accepted one.
  for (const auto& [segments, status] : {std::pair{8192, Ok}, std::pair{8194, ValueOverflow}}) {
    SCOPED_TRACE(segments);
    Canvas canvas(8, 8);
    GpPath* path = NewPath();
    // Each line joins the figure with a segment to its start, then runs to its end.
    for (int i = 0; i < segments / 2; ++i) {
      // Keeps the zigzag within the eight rows of the canvas however many lines are added, so that
      // the accepted fill has visible ink for the check below.
      const auto y = static_cast<REAL>(i % 8);
      ASSERT_EQ(GdipAddPathLine(path, 8, y, 0, y + 1), Ok);
    }
    EXPECT_EQ(GdipFillPath(canvas.graphics(), black_, path), status);
    // Ties the ink to the status in both directions: an accepted fill must leave a mark, and a
    // refused one must not have drawn part of the path before giving up.
    EXPECT_EQ(canvas.InkBox().Width() > 0, status == Ok);
    GpPathGradient* gradient = nullptr;
    EXPECT_EQ(GdipCreatePathGradientFromPath(path, &gradient), status);
    // Tests the pointer and not the status, so a gradient made against expectation is still
    // deleted.
    if (gradient != nullptr) GdipDeleteBrush(gradient);
    GdipDeletePath(path);
  }
}

TEST_F(GdiplusTest, PenWidthAndItsOnePixelMinimum) {
  struct Case {
    REAL width;
    Unit unit;
    int firstRow, lastRow;  // rows lit in column 5 by a line along y = 5
  };
  // World and pixel units give the same rows here because the canvas is drawn at its natural
  // scale.
  const Case cases[] = {
      {2.0f, UnitWorld, 4, 5}, {2.0f, UnitPixel, 4, 5},
      {4.0f, UnitWorld, 3, 6}, {0.1f, UnitWorld, 5, 5},  // thinner than a pixel: still one pixel
      {0.0f, UnitWorld, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Canvas canvas(10, 10);
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen1(kBlack, c.width, c.unit, &pen), Ok);
    // Pixel centres lie at half-integers, so a one-pixel line at y = 5.5 covers row 5.
    const REAL y = c.firstRow == c.lastRow ? 5.5f : 5.0f;
    // A stroke reaches half its width to each side: width 2 at y = 5 covers 4 to 6, which is rows
    // 4 and 5, and width 4 covers 3 to 7, rows 3 to 6. The thin pens, widened to one pixel at y =
    // 5.5, cover 5 to 6, row 5 alone. Column 5 is sampled because it is far from the line's ends.
    EXPECT_EQ(GdipDrawLine(canvas.graphics(), pen, 0.0f, y, 10.0f, y), Ok);
    EXPECT_EQ(GdipDeletePen(pen), Ok);
    for (int row = 0; row < 10; ++row) {
      const bool lit = row >= c.firstRow && row <= c.lastRow;
      EXPECT_EQ(Alpha(canvas.Pixel(5, row)), lit ? 255 : 0) << "row " << row;
    }
  }
}

TEST_F(GdiplusTest, NewBitmapIsTransparentAndTakesDrawing) {
  Canvas canvas(8, 6);
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(8, 6, canvas.graphics(), &bitmap), Ok);
  UINT width = 0, height = 0;
  EXPECT_EQ(GdipGetImageWidth(bitmap, &width), Ok);
  EXPECT_EQ(GdipGetImageHeight(bitmap, &height), Ok);
  EXPECT_EQ(width, 8u);
  EXPECT_EQ(height, 6u);
  // Bitmap pixels are not read directly: they are copied to a canvas of the same size and read
  // there.
  canvas.CopyFrom(bitmap);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.Pixel(x, y), 0u) << x << ", " << y;
  }

  GpGraphics* inner = nullptr;
  // A context on a bitmap has settings of its own and starts aliased, like a canvas's, which the
  // fill below relies on for hard edges.
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &inner), Ok);
  SmoothingMode mode = SmoothingModeInvalid;
  EXPECT_EQ(GdipGetSmoothingMode(inner, &mode), Ok);
  EXPECT_EQ(mode, SmoothingModeNone);
  EXPECT_EQ(GdipFillRectangle(inner, black_, 2.0f, 1.0f, 3.0f, 2.0f), Ok);
  EXPECT_EQ(GdipDeleteGraphics(inner), Ok);
  // This is the second copy of the same bitmap. The first was taken while it was empty, so the
  // picture also proves that drawing done after a copy reaches the next one, and that it outlives
  // the context it was drawn through.
  canvas.CopyFrom(bitmap);
  EXPECT_EQ(canvas.Picture(),
            "........\n"
            "..###...\n"
            "..###...\n"
            "........\n"
            "........\n"
            "........\n");
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
}

// A bitmap may be made on the pixels another of its size left behind: it still starts
// transparent, whether the other's drawing reached its pixels (it was copied) or not.
TEST_F(GdiplusTest, ABitmapMadeAfterAnotherOfItsSizeStartsTransparent) {
  Canvas canvas(8, 6);
  for (bool copied : {false, true}) {
    SCOPED_TRACE(copied ? "copied" : "never copied");
    GpBitmap* first = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromGraphics(8, 6, canvas.graphics(), &first), Ok);
    GpGraphics* inner = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(first, &inner), Ok);
    EXPECT_EQ(GdipFillRectangle(inner, black_, 1.0f, 1.0f, 6.0f, 4.0f), Ok);
    EXPECT_EQ(GdipDeleteGraphics(inner), Ok);
    // Both rounds draw the same ink; in this one the copy and the pixel check make sure that it
    // has really been laid down before the bitmap is given up.
    if (copied) {
      canvas.CopyFrom(first);
      EXPECT_EQ(canvas.Pixel(3, 3), 0xFF000000u);
    }
    // Must come before the second bitmap is made, or there would be no pixels left behind for it
    // to take over.
    EXPECT_EQ(GdipDisposeImage(first), Ok);

    GpBitmap* second = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromGraphics(8, 6, canvas.graphics(), &second), Ok);
    // A clip ending within a pixel keeps the copy from being laid from a remembered picture of
    // an earlier copy: its pixels are read.
    Canvas reader(8, 6);
    // The old ink would span columns 1 to 6, well inside a clip ending at 7.5, so the clip cannot
    // hide a leftover from the ink box.
    cairo_rectangle(reader.hdc()->cairo, 0, 0, 7.5, 6);
    cairo_clip(reader.hdc()->cairo);
    reader.CopyFrom(second);
    EXPECT_EQ(reader.InkBox().Width(), 0) << reader.Picture();
    EXPECT_EQ(GdipDisposeImage(second), Ok);
  }
}

TEST_F(GdiplusTest, BitmapsFromTheDesktopContext) {
  GpGraphics* desktop = nullptr;
  ASSERT_EQ(GdipCreateFromHWND(GetDesktopWindow(), &desktop), Ok);
  GpBitmap* bitmap = nullptr;
  EXPECT_EQ(GdipCreateBitmapFromGraphics(3, 2, desktop, &bitmap), Ok);
  // The desktop context only makes bitmaps; it has nothing to draw on.
  EXPECT_EQ(GdipFillRectangle(desktop, black_, 0.0f, 0.0f, 1.0f, 1.0f), NotImplemented);
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
  EXPECT_EQ(GdipDeleteGraphics(desktop), Ok);

  HWND other = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
  // The pointer still holds the address of the context deleted above. The refused call has to
  // overwrite it with null, so that a caller cannot go on to use a stale handle.
  EXPECT_EQ(GdipCreateFromHWND(other, &desktop), NotImplemented);
  EXPECT_EQ(desktop, nullptr);
}

TEST_F(GdiplusTest, BitmapSizesOutsideCairosRangeAreRefused) {
  Canvas canvas(1, 1);
  struct Case {
    INT width, height;
    Status status;
  };
  // Sizes of zero or less are wrong arguments, while positive sizes above 32767, the largest side
  // of a cairo image surface, are reported as overflow. The last row is the largest INT, where a
  // stride worked out in 32 bits would overflow.
  const Case cases[] = {
      {0, 5, InvalidParameter},
      {5, 0, InvalidParameter},
      {-1, 5, InvalidParameter},
      {5, -7, InvalidParameter},
      {32768, 1, ValueOverflow},
      {1, 40000, ValueOverflow},
      {INT{2147483647}, 1, ValueOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    GpBitmap* bitmap = reinterpret_cast<GpBitmap*>(&canvas);  // must be overwritten
    EXPECT_EQ(GdipCreateBitmapFromGraphics(c.width, c.height, canvas.graphics(), &bitmap),
              c.status);
    EXPECT_EQ(bitmap, nullptr);
  }
  // The largest accepted width, one below the first refused one. A height of one keeps the
  // allocation small.
  GpBitmap* largest = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(32767, 1, canvas.graphics(), &largest), Ok);
  EXPECT_EQ(GdipDisposeImage(largest), Ok);
}

TEST_F(GdiplusTest, DrawImageRectRectScalesTheSourcePart) {
  // A 4 x 4 bitmap whose 2 x 2 centre is opaque; its source part (1, 1, 2, 2) drawn five
  // times larger into (2, 2, 10, 10) fills exactly that rectangle.
  Canvas canvas(16, 16);
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(4, 4, canvas.graphics(), &bitmap), Ok);
  GpGraphics* inner = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &inner), Ok);
  EXPECT_EQ(GdipFillRectangle(inner, black_, 1.0f, 1.0f, 2.0f, 2.0f), Ok);
  EXPECT_EQ(GdipDeleteGraphics(inner), Ok);

  // With nearest neighbour each target pixel takes a single source pixel. A blending mode could
  // mix in the transparent ring around the centre and soften the edges, and the exact picture
  // would no longer hold.
  EXPECT_EQ(GdipSetInterpolationMode(canvas.graphics(), InterpolationModeNearestNeighbor), Ok);
  EXPECT_EQ(GdipDrawImageRectRect(canvas.graphics(), bitmap, 2.0f, 2.0f, 10.0f, 10.0f, 1.0f, 1.0f,
                                  2.0f, 2.0f, UnitPixel, nullptr, nullptr, nullptr),
            Ok);
  std::string expected;
  for (int y = 0; y < 16; ++y) {
    // The target runs from 2 to 2 + 10, with the far edge excluded: columns and rows 2 to 11.
    for (int x = 0; x < 16; ++x) expected += (x >= 2 && x < 12 && y >= 2 && y < 12) ? '#' : '.';
    expected += '\n';
  }
  EXPECT_EQ(canvas.Picture(), expected);
  // Pixel is the unit used for source rectangles here; one given in points is refused as not
  // implemented, whatever its size.
  EXPECT_EQ(GdipDrawImageRectRect(canvas.graphics(), bitmap, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                  1.0f, 1.0f, UnitPoint, nullptr, nullptr, nullptr),
            NotImplemented);
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
}

// A bitmap drawn onto a context on itself, or on a device context lent by one, is refused as in
// use, and keeps what it held.
TEST_F(GdiplusTest, ABitmapIsNotDrawnOnItself) {
  Canvas canvas(8, 8);
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(4, 4, canvas.graphics(), &bitmap), Ok);
  GpGraphics* inner = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &inner), Ok);
  EXPECT_EQ(GdipFillRectangle(inner, black_, 0.0f, 0.0f, 1.0f, 1.0f), Ok);
  EXPECT_EQ(GdipDrawImageRect(inner, bitmap, 1.0f, 1.0f, 8.0f, 8.0f), ObjectBusy);
  // The second way round to the same pixels: a context made on the device context that the
  // bitmap's own context lends. Teardown runs backwards, with the borrowing context deleted before
  // the loan is returned and the loan returned before the lender is deleted.
  HDC lent = nullptr;
  ASSERT_EQ(GdipGetDC(inner, &lent), Ok);
  GpGraphics* onLent = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(lent, &onLent), Ok);
  EXPECT_EQ(GdipDrawImageRect(onLent, bitmap, 1.0f, 1.0f, 8.0f, 8.0f), ObjectBusy);
  EXPECT_EQ(GdipDeleteGraphics(onLent), Ok);
  EXPECT_EQ(GdipReleaseDC(inner, lent), Ok);
  EXPECT_EQ(GdipDeleteGraphics(inner), Ok);

  EXPECT_EQ(GdipDrawImageRect(canvas.graphics(), bitmap, 0.0f, 0.0f, 4.0f, 4.0f), Ok);
  // A row of the picture is eight marks and a line break, so 18 characters are the first two rows.
  // Had either refused draw gone through, the inked pixel would have been doubled in size and
  // placed at (1, 1), and the second row would show it.
  EXPECT_EQ(canvas.Picture().substr(0, 18), "#.......\n........\n");
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
}

// A bitmap made for a context of scale s holds s x s device pixels per pixel it reports, and
// copying it onto that context at any offset of whole device pixels is one to one: a line one
// device pixel wide comes out exactly that, fully opaque, with nothing smeared beside it.
TEST_F(GdiplusTest, BitmapsTakeTheirContextsScaleAndCopyOneToOne) {
  struct Case {
    int scale;
    float x, y;
    InterpolationMode interpolation;
  };
  // Each offset times its scale is a whole number: 1.5 and 0.5 at scale 2 give 3 and 1, and a
  // third and two thirds at scale 3 give 1 and 2. An offset that broke this would need resampling
  // and could not come out one to one.
  const Case cases[] = {
      {1, 3.0f, 2.0f, InterpolationModeBilinear},
      {2, 3.0f, 2.0f, InterpolationModeBilinear},
      {2, 1.5f, 0.5f, InterpolationModeBilinear},  // whole device pixels at half pixels
      {2, 2.5f, 1.0f, InterpolationModeHighQualityBicubic},
      {3, 2.0f, 1.0f, InterpolationModeBilinear},
      {3, 1.0f / 3, 2.0f / 3, InterpolationModeNearestNeighbor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.x << ", " << c.y
                                    << " interpolation " << c.interpolation);
    const int s = c.scale;
    Canvas canvas(10, 8, s);
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromGraphics(6, 3, canvas.graphics(), &bitmap), Ok);
    UINT width = 0, height = 0;
    EXPECT_EQ(GdipGetImageWidth(bitmap, &width), Ok);
    EXPECT_EQ(GdipGetImageHeight(bitmap, &height), Ok);
    EXPECT_EQ(width, 6u);
    EXPECT_EQ(height, 3u);
    // A column one device pixel wide, two pixels high, and a row one device pixel high, away
    // from the left edge, so that a copy cut down to the wrong ink would lose them.
    GpGraphics* inner = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &inner), Ok);
    // The size 1 / s is in reported pixels and so comes to one device pixel, while the length of 2
    // comes to 2 * s device pixels.
    EXPECT_EQ(GdipFillRectangle(inner, black_, 3.0f, 1.0f, 1.0f / s, 2.0f), Ok);
    EXPECT_EQ(GdipFillRectangle(inner, black_, 4.0f, 0.0f, 1.0f, 1.0f / s), Ok);
    EXPECT_EQ(GdipDeleteGraphics(inner), Ok);

    EXPECT_EQ(GdipSetInterpolationMode(canvas.graphics(), c.interpolation), Ok);
    EXPECT_EQ(GdipDrawImageRect(canvas.graphics(), bitmap, c.x, c.y, 6.0f, 3.0f), Ok);
    // The bitmap is gone before the canvas is read, so the drawing must not depend on it staying
    // alive.
    EXPECT_EQ(GdipDisposeImage(bitmap), Ok);

    const int left = static_cast<int>(c.x * s), top = static_cast<int>(c.y * s);
    int unexpected = 0;
    for (int y = 0; y < 8 * s; ++y) {
      for (int x = 0; x < 10 * s; ++x) {
        // For scale 2 at (1.5, 0.5), left is 3 and top is 1. The column is then x = 3 + 6 = 9 with
        // y from 3 to 6, and the row is y = 1 with x from 11 to 12.
        const bool column = x == left + 3 * s && y >= top + s && y < top + 3 * s;
        const bool row = y == top && x >= left + 4 * s && x < left + 5 * s;
        // Mismatches are counted, not reported one by one: at scale 3 there are 720 pixels, and a
        // single failure with the whole picture is easier to read.
        unexpected += canvas.Pixel(x, y) != (column || row ? kBlack : 0u) ? 1 : 0;
      }
    }
    EXPECT_EQ(unexpected, 0) << canvas.Picture();
  }
}

// Copying a bitmap that is only moved may skip its transparent parts; the target must come
// out exactly as if the whole bitmap were copied. The second bitmap holds the same ink and two
// almost transparent corner pixels, so that nothing of it can be skipped.
TEST_F(GdiplusTest, MovedBitmapChangesTheTargetAsTheWholeBitmapWould) {
  constexpr int kWidth = 20, kHeight = 16;
  // Returns a bitmap that the caller must dispose of. It is made from the canvas it will be drawn
  // on, and its contexts and brushes are deleted before it is returned.
  auto makeBitmap = [&](Canvas& canvas, bool corners) {
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromGraphics(kWidth, kHeight, canvas.graphics(), &bitmap), Ok);
    GpGraphics* inner = nullptr;
    EXPECT_EQ(GdipGetImageGraphicsContext(bitmap, &inner), Ok);
    GpSolidFill* red = nullptr;
    GpSolidFill* faint = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(0xC0FF0000, &red), Ok);
    EXPECT_EQ(GdipCreateSolidFill(0x01000000, &faint), Ok);
    EXPECT_EQ(GdipSetSmoothingMode(inner, SmoothingModeAntiAlias), Ok);
    // Fractional edges under antialiasing, with a colour that is itself translucent, give ink of
    // several alpha values, so that a difference in blending or resampling would show.
    EXPECT_EQ(GdipFillRectangle(inner, red, 6.3f, 5.6f, 5.0f, 4.2f), Ok);
    if (corners) {
      // An alpha of 1 in 255 at (0, 0) and (19, 15) is barely visible, yet it stretches the inked
      // area to the full bitmap.
      EXPECT_EQ(GdipFillRectangle(inner, faint, 0, 0, 1, 1), Ok);
      EXPECT_EQ(GdipFillRectangle(inner, faint, kWidth - 1, kHeight - 1, 1, 1), Ok);
    }
    GdipDeleteBrush(faint);
    GdipDeleteBrush(red);
    EXPECT_EQ(GdipDeleteGraphics(inner), Ok);
    return bitmap;
  };
  struct Case {
    float x, y;
    SmoothingMode smoothing;
    InterpolationMode interpolation;
  };
  // The offsets cover no move at all, fractions of a pixel, and a negative one that pushes part of
  // the bitmap off the target. A change to how copies are cut down should be tried against all of
  // these kinds.
  const Case cases[] = {
      {0.0f, 0.0f, SmoothingModeNone, InterpolationModeBilinear},
      {3.5f, 2.25f, SmoothingModeNone, InterpolationModeBilinear},
      {7.7f, 9.1f, SmoothingModeAntiAlias, InterpolationModeBilinear},
      {-4.5f, -3.4f, SmoothingModeAntiAlias, InterpolationModeBilinear},
      {5.6f, 1.3f, SmoothingModeNone, InterpolationModeNearestNeighbor},
      {12.2f, 8.8f, SmoothingModeAntiAlias, InterpolationModeNearestNeighbor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " smoothing " << c.smoothing
                                    << " interpolation " << c.interpolation);
    Canvas skipped(40, 30), whole(40, 30);
    GpSolidFill* grey = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0xFF808080, &grey), Ok);
    for (Canvas* canvas : {&skipped, &whole}) {
      // The grey ground is opaque, so a transparent part that was wrongly copied over it, or a
      // wrongly blended edge, changes the pixel.
      EXPECT_EQ(GdipFillRectangle(canvas->graphics(), grey, 0, 0, 40, 30), Ok);
      EXPECT_EQ(GdipSetSmoothingMode(canvas->graphics(), c.smoothing), Ok);
      EXPECT_EQ(GdipSetInterpolationMode(canvas->graphics(), c.interpolation), Ok);
      GpBitmap* bitmap = makeBitmap(*canvas, canvas == &whole);
      EXPECT_EQ(GdipDrawImageRect(canvas->graphics(), bitmap, c.x, c.y, kWidth, kHeight), Ok);
      EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
    }
    GdipDeleteBrush(grey);
    int compared = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        // Pixels near the faint corners may differ by those corners themselves.
        auto nearCorner = [&](float cx, float cy) {
          return std::fabs(x - cx) < 3.0f && std::fabs(y - cy) < 3.0f;
        };
        if (nearCorner(c.x, c.y) || nearCorner(c.x + kWidth, c.y + kHeight)) continue;
        ++compared;
        EXPECT_EQ(skipped.Pixel(x, y), whole.Pixel(x, y)) << "at " << x << ", " << y;
      }
    }
    // Guards against the exclusion swallowing the test. The canvas has 1200 pixels and each corner
    // takes out at most 6 x 6 of them, so at least 1128 are compared.
    EXPECT_GT(compared, 1000);
  }
}

TEST_F(GdiplusTest, DeviceContextLeftAsFound) {
  // A context lent by a device context keeps its own transform and settings; the graphics
  // context draws under the transform it had when the graphics context was made.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  DeviceContext dc{cairo_create(surface)};
  cairo_translate(dc.cairo, 3.0, 4.0);
  GpGraphics* graphics = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(&dc, &graphics), Ok);
  EXPECT_EQ(GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias), Ok);
  // Under the translation by (3, 4) the unit square at the origin lands on pixel (3, 4), which is
  // read below; pixel (0, 0) must stay empty.
  EXPECT_EQ(GdipFillRectangle(graphics, black_, 0.0f, 0.0f, 1.0f, 1.0f), Ok);
  cairo_matrix_t matrix;
  cairo_get_matrix(dc.cairo, &matrix);
  EXPECT_EQ(matrix.x0, 3.0);
  EXPECT_EQ(matrix.y0, 4.0);
  // The smoothing mode set above belongs to the graphics context and must not show through in the
  // lender's antialiasing.
  EXPECT_EQ(cairo_get_antialias(dc.cairo), CAIRO_ANTIALIAS_DEFAULT);
  EXPECT_EQ(GdipDeleteGraphics(graphics), Ok);
  // Cairo requires a flush before the surface's memory is read directly, as drawing may still be
  // pending.
  cairo_surface_flush(surface);
  const auto* pixels =
      reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  // Cairo gives the stride in bytes; dividing by the four bytes of a pixel lets it index 32-bit
  // values.
  const int stride = cairo_image_surface_get_stride(surface) / 4;
  EXPECT_EQ(pixels[4 * stride + 3], kBlack);
  EXPECT_EQ(pixels[0], 0u);
  // The cairo context still belongs to the test: deleting the graphics context made on it has not
  // released it.
  cairo_destroy(dc.cairo);
  cairo_surface_destroy(surface);
}

// Every drawing, remembered or drawn directly, leaves the lender's context with the settings it
// had: matrix, antialiasing, fill rule, line width and cap, source and operator.
TEST_F(GdiplusTest, EveryDrawingLeavesTheLentContextAsFound) {
  GpBitmap* bitmap = nullptr;
  Canvas source(8, 8);
  ASSERT_EQ(GdipCreateBitmapFromGraphics(8, 8, source.graphics(), &bitmap), Ok);
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(kBlack, 2.0f, UnitWorld, &pen), Ok);
  LOGFONTW logfont{};
  logfont.lfHeight = 12;
  GpFont* font = nullptr;
  ASSERT_EQ(GdipCreateFontFromLogfontW(source.hdc(), &logfont, &font), Ok);
  const std::pair<const char*, std::function<Status(GpGraphics*)>> drawings[] = {
      {"rectangle", [&](GpGraphics* g) { return GdipFillRectangle(g, black_, 1, 1, 5, 4); }},
      {"path",
       [&](GpGraphics* g) {
         // Winding mode is the opposite of the even-odd rule set on the lent context below, so
         // this drawing cannot simply use the rule it finds, and a missed restore would be seen.
         GpPath* path = NewPath(FillModeWinding);
         GdipAddPathArc(path, 2, 2, 9, 7, 0, 360);
         const Status status = GdipFillPath(g, black_, path);
         GdipDeletePath(path);
         return status;
       }},
      {"line", [&](GpGraphics* g) { return GdipDrawLine(g, pen, 1, 1, 9, 6); }},
      {"string",
       [&](GpGraphics* g) {
         const RectF at(2, 1, 0, 0);
         return GdipDrawString(g, L"42", -1, font, &at, nullptr, black_);
       }},
      {"bitmap", [&](GpGraphics* g) { return GdipDrawImageRect(g, bitmap, 1.5f, 2, 8, 8); }},
  };
  // Runs the drawings once with the default mechanisms and once with all of them off, since the
  // two ways of drawing have to restore the lender's state independently.
  for (bool remembered : {true, false}) {
    const Testing::ScopedMechanisms mechanisms(remembered ? Testing::Mechanisms()
                                                          : Testing::Mechanisms::AllOff());
    for (const auto& [name, draw] : drawings) {
      SCOPED_TRACE(std::string(name) + (remembered ? ", remembered" : ", drawn directly"));
      Canvas canvas(16, 12);
      cairo_t* cairo = canvas.hdc()->cairo;
      // The settings below all differ from cairo's defaults (no translation, default antialiasing,
      // winding rule, width 2, butt caps, operator over). A drawing that reset the context to
      // defaults, instead of restoring what it found, would therefore fail too.
      cairo_translate(cairo, 0.5, 0.25);
      cairo_set_antialias(cairo, CAIRO_ANTIALIAS_BEST);
      cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_set_line_width(cairo, 3.5);
      cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
      cairo_set_source_rgb(cairo, 0.25, 0.5, 0.75);
      // Kept as a pointer, so the later check asks for the very same pattern object and not just
      // an equal colour.
      cairo_pattern_t* before = cairo_get_source(cairo);
      cairo_set_operator(cairo, CAIRO_OPERATOR_ADD);
      GpGraphics* graphics = nullptr;
      ASSERT_EQ(GdipCreateFromHDC(canvas.hdc(), &graphics), Ok);
      EXPECT_EQ(GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias), Ok);
      EXPECT_EQ(draw(graphics), Ok);
      cairo_matrix_t matrix;
      cairo_get_matrix(cairo, &matrix);
      EXPECT_EQ(matrix.x0, 0.5);
      EXPECT_EQ(matrix.y0, 0.25);
      EXPECT_EQ(cairo_get_antialias(cairo), CAIRO_ANTIALIAS_BEST);
      EXPECT_EQ(cairo_get_fill_rule(cairo), CAIRO_FILL_RULE_EVEN_ODD);
      EXPECT_EQ(cairo_get_line_width(cairo), 3.5);
      EXPECT_EQ(cairo_get_line_cap(cairo), CAIRO_LINE_CAP_ROUND);
      EXPECT_EQ(cairo_get_source(cairo), before);
      EXPECT_EQ(cairo_get_operator(cairo), CAIRO_OPERATOR_ADD);
      // No current point means that no path was left behind, which the lender's next fill or
      // stroke would otherwise include.
      EXPECT_FALSE(cairo_has_current_point(cairo));
      EXPECT_EQ(GdipDeleteGraphics(graphics), Ok);
    }
  }
  GdipDeleteFont(font);
  GdipDeletePen(pen);
  GdipDisposeImage(bitmap);
}

TEST_F(GdiplusTest, LentDeviceContextMakesTheContextBusy) {
  Canvas canvas(2, 2);
  HDC hdc = nullptr;
  ASSERT_EQ(GdipGetDC(canvas.graphics(), &hdc), Ok);
  ASSERT_NE(hdc, nullptr);
  // While the loan is out, drawing, changing a setting and asking for a second loan are all
  // refused as busy, and none of them ends the loan.
  EXPECT_EQ(GdipFillRectangle(canvas.graphics(), black_, 0.0f, 0.0f, 1.0f, 1.0f), ObjectBusy);
  EXPECT_EQ(GdipSetSmoothingMode(canvas.graphics(), SmoothingModeAntiAlias), ObjectBusy);
  HDC again = nullptr;
  EXPECT_EQ(GdipGetDC(canvas.graphics(), &again), ObjectBusy);
  // The canvas's own device context is not the one that was lent, so it cannot be used to return
  // the loan. Nor can the right one be returned twice, as the call after next shows.
  EXPECT_EQ(GdipReleaseDC(canvas.graphics(), canvas.hdc()), InvalidParameter);
  EXPECT_EQ(GdipReleaseDC(canvas.graphics(), hdc), Ok);
  EXPECT_EQ(GdipReleaseDC(canvas.graphics(), hdc), InvalidParameter);
  EXPECT_EQ(GdipFillRectangle(canvas.graphics(), black_, 0.0f, 0.0f, 1.0f, 1.0f), Ok);
  EXPECT_EQ(Alpha(canvas.Pixel(0, 0)), 255);
}

TEST_F(GdiplusTest, NullHandlesAndOutPointersAreInvalidParameters) {
  Canvas canvas(1, 1);
  // Counted before the path and pen are made and compared after they are deleted, so the
  // difference is whatever the failing calls below left behind.
  const auto before = Testing::LiveObjectCounts();
  GpGraphics* g = canvas.graphics();
  GpPath* path = NewPath();
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(kBlack, 1.0f, UnitWorld, &pen), Ok);
  // These are left unset on purpose: they serve as valid out pointers for calls whose handle is
  // null, and their contents are not read.
  SmoothingMode mode;
  UINT size;
  HDC hdc;
  const std::vector<std::function<Status()>> calls = {
      [] { return GdipCreatePath(FillModeAlternate, nullptr); },
      [] { return GdipCreatePath(static_cast<FillMode>(2), nullptr); },
      [] { return GdipCreateSolidFill(kBlack, nullptr); },
      [] { return GdipCreatePen1(kBlack, 1.0f, UnitWorld, nullptr); },
      [] { return GdipCreateFromHDC(nullptr, nullptr); },
      [] {
        GpGraphics* made = nullptr;
        return GdipCreateFromHDC(nullptr, &made);
      },
      [] {
        // A device context that was given no cairo context is refused just like a null one.
        DeviceContext empty;
        GpGraphics* made = nullptr;
        return GdipCreateFromHDC(&empty, &made);
      },
      [] { return GdipCreateFromHWND(GetDesktopWindow(), nullptr); },
      [] { return GdipGetImageGraphicsContext(nullptr, nullptr); },
      [] {
        GpGraphics* made = nullptr;
        return GdipGetImageGraphicsContext(nullptr, &made);
      },
      [g] { return GdipCreateBitmapFromGraphics(1, 1, g, nullptr); },
      [] {
        GpBitmap* made = nullptr;
        return GdipCreateBitmapFromGraphics(1, 1, nullptr, &made);
      },
      [] { return GdipDeleteGraphics(nullptr); },
      [] { return GdipDisposeImage(nullptr); },
      [] { return GdipDeletePath(nullptr); },
      [] { return GdipDeleteBrush(nullptr); },
      [] { return GdipDeletePen(nullptr); },
      [&] { return GdipGetSmoothingMode(nullptr, &mode); },
      [g] { return GdipGetSmoothingMode(g, nullptr); },
      [] { return GdipSetSmoothingMode(nullptr, SmoothingModeNone); },
      [] { return GdipSetInterpolationMode(nullptr, InterpolationModeDefault); },
      [g] { return GdipGetInterpolationMode(g, nullptr); },
      [] { return GdipSetTextRenderingHint(nullptr, TextRenderingHintAntiAlias); },
      [g] { return GdipGetTextRenderingHint(g, nullptr); },
      [&] { return GdipGetDC(nullptr, &hdc); },
      [g] { return GdipGetDC(g, nullptr); },
      [] { return GdipReleaseDC(nullptr, nullptr); },
      [&] { return GdipGetImageWidth(nullptr, &size); },
      [&] { return GdipGetImageHeight(nullptr, &size); },
      [g] { return GdipDrawImageRect(g, nullptr, 0.0f, 0.0f, 1.0f, 1.0f); },
      [&] { return GdipDrawImageRect(nullptr, nullptr, 0.0f, 0.0f, 1.0f, 1.0f); },
      [] { return GdipAddPathRectangle(nullptr, 0.0f, 0.0f, 1.0f, 1.0f); },
      [] { return GdipAddPathLine(nullptr, 0.0f, 0.0f, 1.0f, 1.0f); },
      [] { return GdipAddPathArc(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 90.0f); },
      [] { return GdipClosePathFigure(nullptr); },
      [&] { return GdipFillPath(g, nullptr, path); },
      [&] { return GdipFillPath(g, black_, nullptr); },
      [&] { return GdipFillPath(nullptr, black_, path); },
      [&] { return GdipFillRectangle(g, nullptr, 0.0f, 0.0f, 1.0f, 1.0f); },
      [&] { return GdipFillRectangle(nullptr, black_, 0.0f, 0.0f, 1.0f, 1.0f); },
      [&] { return GdipDrawLine(g, nullptr, 0.0f, 0.0f, 1.0f, 1.0f); },
      [&] { return GdipDrawLine(nullptr, pen, 0.0f, 0.0f, 1.0f, 1.0f); },
  };
  // The calls have no names, so the traced index, counted from zero in the list above, is what
  // identifies a failure. Inserting a call shifts the numbers after it.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i](), InvalidParameter);
  }
  GdipDeletePen(pen);
  GdipDeletePath(path);
  EXPECT_EQ(Testing::LiveObjectCounts(), before);
}

TEST_F(GdiplusTest, BadCallsLeaveTheContextDrawing) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  Canvas canvas(8, 8);
  GpGraphics* g = canvas.graphics();
  GpPath* path = NewPath();
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(2, 2, g, &bitmap), Ok);
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(kBlack, 1.0f, UnitWorld, &pen), Ok);
  struct Case {
    const char* name;
    std::function<Status()> call;
    Status status;
  };
  // Values that are not finite are refused, but finite ones are accepted however large. The
  // enormous line runs from -3e38 to 3e38, a difference of 6e38 that no longer fits a float, and
  // the huge image has a scale of about 3e76; both must still return Ok.
  const Case cases[] = {
      {"NaN rectangle", [&] { return GdipFillRectangle(g, black_, nan, 0, 1, 1); },
       InvalidParameter},
      {"infinite rectangle", [&] { return GdipFillRectangle(g, black_, 0, 0, inf, 1); },
       InvalidParameter},
      {"enormous rectangle", [&] { return GdipFillRectangle(g, black_, -3e38f, 0, 3e38f, 1); }, Ok},
      {"NaN line", [&] { return GdipDrawLine(g, pen, 0, 0, nan, 1); }, InvalidParameter},
      {"NaN pen",
       [&] {
         GpPen* bad = nullptr;
         return GdipCreatePen1(kBlack, nan, UnitWorld, &bad);
       },
       InvalidParameter},
      {"negative pen",
       [&] {
         GpPen* bad = nullptr;
         return GdipCreatePen1(kBlack, -1.0f, UnitWorld, &bad);
       },
       InvalidParameter},
      {"infinite path line", [&] { return GdipAddPathLine(path, 0, 0, inf, 0); }, InvalidParameter},
      {"enormous line", [&] { return GdipDrawLine(g, pen, -3e38f, 0, 3e38f, 3e38f); }, Ok},
      {"NaN arc", [&] { return GdipAddPathArc(path, 0, 0, 4, 4, nan, 90); }, InvalidParameter},
      {"NaN path rectangle", [&] { return GdipAddPathRectangle(path, 0, nan, 4, 4); },
       InvalidParameter},
      {"image of no source",
       [&] {
         // The source width is zero, so no scale from source to target exists and the call must be
         // refused before it divides by it.
         return GdipDrawImageRectRect(g, bitmap, 0, 0, 4, 4, 0, 0, 0, 2, UnitPixel, nullptr,
                                      nullptr, nullptr);
       },
       InvalidParameter},
      {"image at NaN", [&] { return GdipDrawImageRect(g, bitmap, nan, 0, 2, 2); },
       InvalidParameter},
      {"image of huge scale",
       [&] {
         return GdipDrawImageRectRect(g, bitmap, 0, 0, 3e38f, 3e38f, 0, 0, 1e-38f, 1e-38f,
                                      UnitPixel, nullptr, nullptr, nullptr);
       },
       Ok},
      {"bitmap too wide",
       [&] {
         GpBitmap* bad = nullptr;
         return GdipCreateBitmapFromGraphics(100000, 1, g, &bad);
       },
       ValueOverflow},
  };
  // A cairo context that falls into an error state stays in it and ignores later drawing. Each
  // case is therefore followed by an ordinary fill on the same context, and pixel (2, 2), inside
  // the square from 1 to 3, shows whether it still draws.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.status);
    canvas.CopyFrom(bitmap);  // clears the canvas (the bitmap is transparent)
    EXPECT_EQ(GdipFillRectangle(g, black_, 1, 1, 2, 2), Ok);
    EXPECT_EQ(canvas.Pixel(2, 2), kBlack);
  }
  // The path took none of the bad figures.
  EXPECT_EQ(GdipAddPathRectangle(path, 5, 5, 2, 2), Ok);
  canvas.CopyFrom(bitmap);
  FillAndDelete(canvas, path);
  EXPECT_EQ(canvas.Picture(),
            "........\n"
            "........\n"
            "........\n"
            "........\n"
            "........\n"
            ".....##.\n"
            ".....##.\n"
            "........\n");
  GdipDeletePen(pen);
  GdipDisposeImage(bitmap);
}

TEST_F(GdiplusTest, EveryObjectMadeIsCountedUntilDeleted) {
  using Testing::ObjectKind;
  Canvas canvas(4, 4);
  // The canvas already has objects of its own, so counts are taken relative to this point and not
  // to zero.
  const auto start = Testing::LiveObjectCounts();
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(4, 4, canvas.graphics(), &bitmap), Ok);
  GpGraphics* inner = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &inner), Ok);
  GpPath* path = NewPath();
  GpSolidFill* brush = nullptr;
  // The brush colour is not premultiplied but the pixel read at the end is: red 0xFF * 0x80 / 0xFF
  // is 0x80, so 0x80FF0000 becomes 0x80800000.
  ASSERT_EQ(GdipCreateSolidFill(0x80FF0000, &brush), Ok);
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(kBlack, 1.0f, UnitPixel, &pen), Ok);
  for (ObjectKind kind : {ObjectKind::Graphics, ObjectKind::Bitmap, ObjectKind::Path,
                          ObjectKind::Brush, ObjectKind::Pen}) {
    EXPECT_EQ(Testing::LiveObjects(kind), start[static_cast<int>(kind)] + 1)
        << static_cast<int>(kind);
  }
  // The square covers the top left 2 x 2 pixels and the line runs along y = 3, half a pixel wide
  // to each side, so the two do not touch and pixel (0, 0) holds the brush colour alone.
  EXPECT_EQ(GdipAddPathRectangle(path, 0, 0, 2, 2), Ok);
  EXPECT_EQ(GdipFillPath(inner, brush, path), Ok);
  EXPECT_EQ(GdipDrawLine(inner, pen, 0, 3, 4, 3), Ok);
  EXPECT_EQ(GdipDrawImageRect(canvas.graphics(), bitmap, 0, 0, 4, 4), Ok);
  EXPECT_EQ(GdipDeletePen(pen), Ok);
  EXPECT_EQ(GdipDeleteBrush(brush), Ok);
  EXPECT_EQ(GdipDeletePath(path), Ok);
  EXPECT_EQ(GdipDeleteGraphics(inner), Ok);
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
  // Using the objects must not have created lasting ones: after the five deletions the counts for
  // all kinds are back where they began.
  EXPECT_EQ(Testing::LiveObjectCounts(), start);
  // Half-transparent red over nothing stays half-transparent red, premultiplied.
  EXPECT_EQ(canvas.Pixel(0, 0), 0x80800000u);
}

}  // namespace
