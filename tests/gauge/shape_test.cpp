/*
 * Fills the paths that shapes create with a solid black brush on small canvases, then reads the
 * pixels back to check the outline. The fixture keeps one GDI+ session and one brush for each
 * test, and its fill helper creates, draws and deletes a path in one go. Other tests skip the
 * drawing and check cloning, transposing, and what happens when a path cannot be allocated or is
 * unusable. Raw pointers returned by the shapes belong to the caller, so each test deletes them or
 * wraps them in a unique_ptr.
 */
#include "gauge/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/gdiplus/gdiplus_testing.h"
#include "tests/support/canvas.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;
using namespace GaugeV3;
using tgc_test::Alpha;
using tgc_test::Canvas;

class ShapeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &black_), Ok); }
  void TearDown() override { GdipDeleteBrush(black_); }

  // Fills the shape's path in black on the canvas.
  void Fill(const GShape& shape, Canvas& canvas) {
    GraphicsPath* path = shape.CreatePath();
    // A fatal assertion leaves only this helper, so after a null path the calling test goes on
    // with an unpainted canvas.
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetLastStatus(), Ok);
    EXPECT_EQ(GdipFillPath(canvas.graphics(), black_, path->handle), Ok);
    delete path;
  }

  // As a member, the session starts before SetUp makes the brush and ends after TearDown deletes
  // it, so the brush never outlives GDI+.
  tgc_test::GdiplusSession session_;
  GpSolidFill* black_ = nullptr;
};

TEST_F(ShapeTest, RectangleFillsItsRectangle) {
  Canvas canvas(8, 6);
  Fill(GShapeRect(RectF(1.0f, 2.0f, 5.0f, 3.0f)), canvas);
  // The right and bottom edges are exclusive: x from 1 to 6 fills columns 1 to 5, and y from 2 to
  // 5 fills rows 2 to 4.
  EXPECT_EQ(canvas.Picture(),
            "........\n"
            "........\n"
            ".#####..\n"
            ".#####..\n"
            ".#####..\n"
            "........\n");
}

TEST_F(ShapeTest, RoundRectangleRadiusFollowsTheShorterSide) {
  struct Case {
    float x, y, width, height, cornerPercent;
    // Expected radius in pixels, cornerPercent of the shorter side: 12% of 50 is 6, and 30% of 30
    // is 9.
    double radius;
  };
  const Case cases[] = {
      {2, 2, 100, 50, 12, 6},  // the counter face's corners
      {2, 2, 200, 50, 12, 6},  // the longer side plays no part...
      {2, 2, 50, 200, 12, 6},  // ...whichever it is
      {3, 1, 40, 40, 50, 20},  // a circle: the straight edges have no length
      {1, 1, 60, 30, 30, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << " x " << c.height << " at " << c.cornerPercent << "%");
    // Two spare pixels past the right and bottom edges keep the probe just outside the shape on
    // the canvas.
    Canvas canvas(static_cast<int>(c.x + c.width) + 2, static_cast<int>(c.y + c.height) + 2);
    Fill(GShapeRoundRect(c.x, c.y, c.width, c.height, c.cornerPercent), canvas);
    const double r = c.radius;
    const double right = c.x + c.width, bottom = c.y + c.height;
    // Each corner's arc centre and the diagonal direction towards that corner.
    const struct {
      double cx, cy, dx, dy;
    } corners[] = {
        {right - r, bottom - r, 1, 1},
        {c.x + r, bottom - r, -1, 1},
        {c.x + r, c.y + r, -1, -1},
        {right - r, c.y + r, 1, -1},
    };
    for (const auto& k : corners) {
      // One pixel inside the arc is filled, one pixel outside it is not, although it still
      // lies inside the bounding rectangle.
      for (double distance : {r - 1.0, r + 1.0}) {
        // A diagonal step moves equally in x and y, hence the division by the square root of 2. In
        // the first case the bottom right arc centre is (96, 46): distance 5 probes pixel (99,
        // 49), and distance 7 probes (100, 50).
        const double along = distance / std::numbers::sqrt2;
        const int px = static_cast<int>(std::floor(k.cx + k.dx * along));
        const int py = static_cast<int>(std::floor(k.cy + k.dy * along));
        EXPECT_EQ(Alpha(canvas.Pixel(px, py)), distance < r ? 255 : 0)
            << "probe at " << px << ", " << py;
      }
    }
    // The middle of each edge.
    EXPECT_EQ(
        Alpha(canvas.Pixel(static_cast<int>(right) - 1, static_cast<int>(c.y + c.height / 2))),
        255);
    EXPECT_EQ(Alpha(canvas.Pixel(static_cast<int>(c.x + c.width / 2), static_cast<int>(c.y))), 255);
    // Column `right` is the first one outside the shape, while the column before it was filled.
    EXPECT_EQ(Alpha(canvas.Pixel(static_cast<int>(right), static_cast<int>(c.y + c.height / 2))),
              0);
  }
}

TEST_F(ShapeTest, ZeroCornersAndZeroWidthStillMakePaths) {
  // cornerPercent 0 gives corner boxes of no size: a plain rectangle.
  Canvas canvas(6, 6);
  Fill(GShapeRoundRect(1, 1, 4, 4, 0), canvas);
  EXPECT_EQ(canvas.Picture(),
            "......\n"
            ".####.\n"
            ".####.\n"
            ".####.\n"
            ".####.\n"
            "......\n");
  // A shape with no area must still yield a usable path object, one that fills without error and
  // paints nothing.
  const GShapeRect thin(1, 1, 0, 4);
  const GShapeRoundRect thinRound(1, 1, 0, 4, 12);
  const GShape* shapes[] = {&thin, &thinRound};
  for (const GShape* shape : shapes) {
    GraphicsPath* path = shape->CreatePath();
    ASSERT_NE(path, nullptr);
    EXPECT_NE(path->handle, nullptr);
    // Made while the first path is still alive, so the two addresses can differ only if they are
    // separate objects.
    GraphicsPath* second = shape->CreatePath();
    EXPECT_NE(second, path);  // every call makes a new path
    delete second;
    Canvas empty(4, 6);
    EXPECT_EQ(GdipFillPath(empty.graphics(), black_, path->handle), Ok);
    EXPECT_EQ(empty.Picture().find('#'), std::string::npos);
    delete path;
  }
}

TEST_F(ShapeTest, ClonesKeepClassAndValues) {
  const GShapeRoundRect round(10, 20, 30, 40, 12);
  std::unique_ptr<GShape> copy(round.Clone());
  auto* roundCopy = dynamic_cast<GShapeRoundRect*>(copy.get());
  ASSERT_NE(roundCopy, nullptr);
  EXPECT_EQ(roundCopy->X, 10);
  EXPECT_EQ(roundCopy->Y, 20);
  EXPECT_EQ(roundCopy->Width, 30);
  EXPECT_EQ(roundCopy->Height, 40);
  EXPECT_EQ(roundCopy->cornerPercent, 12);

  // Transposing swaps width and height but keeps the top left corner and the percentage: 30 x 40
  // at (10, 20) becomes 40 x 30 at (10, 20).
  std::unique_ptr<GShape> transposed(round.CloneTransposed());
  auto* roundTransposed = dynamic_cast<GShapeRoundRect*>(transposed.get());
  ASSERT_NE(roundTransposed, nullptr);
  EXPECT_EQ(roundTransposed->X, 10);
  EXPECT_EQ(roundTransposed->Y, 20);
  EXPECT_EQ(roundTransposed->Width, 40);
  EXPECT_EQ(roundTransposed->Height, 30);
  EXPECT_EQ(roundTransposed->cornerPercent, 12);

  const GShapeRect rect(10, 20, 30, 40);
  std::unique_ptr<GShape> rectTransposed(rect.CloneTransposed());
  ASSERT_NE(dynamic_cast<GShapeRect*>(rectTransposed.get()), nullptr);
  EXPECT_EQ(rectTransposed->Width, 40);
  EXPECT_EQ(rectTransposed->Height, 30);
  EXPECT_EQ(rect.Width, 30);  // the original is untouched
}

TEST_F(ShapeTest, CreatePathWithoutMemoryReturnsNullAndMakesNothing) {
  const GShapeRoundRect round(0, 0, 10, 10, 12);
  // Taken before the failing call, so that anything left behind by it would show as a difference
  // in the counts.
  const auto before = Testing::LiveObjectCounts();
  {
    Testing::ScopedAllocFailure failing;
    EXPECT_EQ(round.CreatePath(), nullptr);
  }
  EXPECT_EQ(Testing::LiveObjectCounts(), before);
  // A path whose platform path could not be made keeps the failure; adding to it fails too.
  GraphicsPath orphan;
  EXPECT_EQ(round.AddToPath(&orphan), InvalidParameter);
  EXPECT_EQ(orphan.GetLastStatus(), InvalidParameter);
  // A null path is reported through the status too.
  EXPECT_EQ(round.AddToPath(nullptr), InvalidParameter);
}

}  // namespace
