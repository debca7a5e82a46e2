#include "gauge/position.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Position, ConstructionAndCopyFromRectF) {
  const Position empty;
  EXPECT_EQ(empty.X, 0.0f);
  EXPECT_EQ(empty.Y, 0.0f);
  EXPECT_EQ(empty.Width, 0.0f);
  EXPECT_EQ(empty.Height, 0.0f);

  // Negative sizes are stored as given.
  const Position given(1.5f, -2.0f, -3.0f, 4.25f);
  EXPECT_EQ(given.X, 1.5f);
  EXPECT_EQ(given.Y, -2.0f);
  EXPECT_EQ(given.Width, -3.0f);
  EXPECT_EQ(given.Height, 4.25f);

  const Gdiplus::RectF rect(5.0f, 6.0f, 7.0f, 8.0f);
  const Position fromRect(rect);
  EXPECT_EQ(fromRect.X, 5.0f);
  EXPECT_EQ(fromRect.Height, 8.0f);
  Position assigned(1.0f, 1.0f, 1.0f, 1.0f);
  assigned = rect;
  EXPECT_EQ(assigned.X, 5.0f);
  EXPECT_EQ(assigned.Y, 6.0f);
  EXPECT_EQ(assigned.Width, 7.0f);
  EXPECT_EQ(assigned.Height, 8.0f);

  // A Position passes as its RectF part.
  const Gdiplus::RectF& part = given;
  EXPECT_EQ(part.Width, -3.0f);
}

TEST(Position, PlaceAtEveryAnchor) {
  struct Case {
    Anchor anchor;
    float x, y;  // expected X and Y for width 10, height 20 at (100, 50)
  };
  const Case cases[] = {
      {AnchorTopLeft, 100, 50},    {AnchorTopCenter, 95, 50},    {AnchorTopRight, 90, 50},
      {AnchorMiddleLeft, 100, 40}, {AnchorCenter, 95, 40},       {AnchorMiddleRight, 90, 40},
      {AnchorBottomLeft, 100, 30}, {AnchorBottomCenter, 95, 30}, {AnchorBottomRight, 90, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    // Width and Height differ from the size placed, and must survive the call.
    Position p(-1.0f, -1.0f, 3.0f, 4.0f);
    p.PlaceAt(10.0f, 20.0f, 100.0f, 50.0f, c.anchor);
    EXPECT_EQ(p.X, c.x);
    EXPECT_EQ(p.Y, c.y);
    EXPECT_EQ(p.Width, 3.0f);
    EXPECT_EQ(p.Height, 4.0f);
  }
}

TEST(Position, PlaceAtTakesNegativeSizesAsTheyCome) {
  Position p;
  p.PlaceAt(-10.0f, 0.0f, 0.0f, 0.0f, AnchorTopRight);
  EXPECT_EQ(p.X, 10.0f);
  p.PlaceAt(0.0f, -8.0f, 0.0f, 1.0f, AnchorCenter);
  EXPECT_EQ(p.Y, 5.0f);
}

TEST(Position, DestroyedThroughBasePointer) {
  // The destructor is virtual: a derived object deleted through a Position pointer runs its
  // own destructor.
  struct Derived : Position {
    explicit Derived(bool* flag) : flag(flag) {}
    ~Derived() override { *flag = true; }
    bool* flag;
  };
  bool destroyed = false;
  std::unique_ptr<Position> p = std::make_unique<Derived>(&destroyed);
  p.reset();
  EXPECT_TRUE(destroyed);
}

}  // namespace
