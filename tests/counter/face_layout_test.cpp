/*
 * Checks the geometry of a counter face as plain numbers, without drawing. One half compares
 * ComputeFaceLayout's frame, windows and gaps with values worked out by hand, and with rules that
 * hold for faces of many shapes. The other half checks which digits VisibleStripGlyphs puts in a
 * window for a wheel position, and where. The layout reads its spacing from the state, so tests of
 * a style run BuildWheels before asking for a layout.
 */
#include "counter/face_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Gdiplus::RectF;

// The rectangles are in single precision, so thirds such as 58.333 can only be compared within a
// tolerance.
void ExpectRect(const RectF& actual, double x, double y, double width, double height) {
  EXPECT_NEAR(actual.X, x, 1e-3);
  EXPECT_NEAR(actual.Y, y, 1e-3);
  EXPECT_NEAR(actual.Width, width, 1e-3);
  EXPECT_NEAR(actual.Height, height, 1e-3);
}

// A state with the given style's presets applied.
struct Styled {
  // Only the style is chosen; the state keeps its default six wheels, which is why the table below
  // expects six windows and five gaps.
  explicit Styled(std::int32_t style) {
    state.style = style;
    state.BuildWheels();
  }
  CounterState state;
};

TEST(ComputeFaceLayout, FrameCellsWindowsAndGapsPerStyle) {
  struct Case {
    std::int32_t style;
    RectF face;
    double unit;
    // Rectangles are given as x, y, width, height. The middle one lies half a margin inside the
    // face and the inner one a whole margin: 4 and 8 for style 0.
    double middle[4], inner[4];
    double cellWidth;
    double window0[4];
    double windowStep;  // from one window (and one gap) to the next
    double gap0[4];
  };
  const double third = 1.0 / 3.0;
  // In the first case the inner width of 384 less five gaps of 2 leaves 374, or 62 1/3 for each of
  // six cells. An inset of 2 on both sides makes the window 58 1/3 wide, starting at 8 + 2 = 10,
  // and the next starts 62 1/3 + 2 = 64 1/3 further on. At 300 x 80 the unit of 0.8 shrinks the
  // lengths too: the margin of 8 becomes 6.4 and the gap of 2 becomes 1.6.
  const Case cases[] = {
      {0,
       {0, 0, 400, 100},
       1.0,
       {4, 4, 392, 92},
       {8, 8, 384, 84},
       62 + third,
       {10, 10, 58 + third, 80},
       64 + third,
       {70 + third, 8, 2, 84}},
      {1,
       {0, 0, 400, 100},
       1.0,
       {4, 4, 392, 92},
       {8, 8, 384, 84},
       64,
       {8, 8, 64, 84},
       64,
       {72, 8, 0, 84}},
      {2,
       {0, 0, 400, 100},
       1.0,
       {2.5, 2.5, 395, 95},
       {5, 5, 390, 90},
       65,
       {5, 15, 65, 70},
       65,
       {70, 5, 0, 90}},
      {0,
       {0, 0, 300, 80},
       0.8,
       {3.2, 3.2, 293.6, 73.6},
       {6.4, 6.4, 287.2, 67.2},
       46.5 + third / 10,
       {8, 8, 43 + third, 64},
       48.1 + third / 10,
       {52.9 + third / 10, 6.4, 1.6, 67.2}},
      {0,
       {0, 0, 100, 400},
       1.0,
       {4, 4, 92, 392},
       {8, 8, 84, 384},
       12.3333333,
       {10, 10, 8.3333333, 380},
       14.3333333,
       {20.3333333, 8, 2, 384}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "style " << c.style << ", face " << c.face.Width << " x " << c.face.Height);
    Styled styled(c.style);
    const FaceLayout layout = ComputeFaceLayout(c.face, styled.state);
    EXPECT_DOUBLE_EQ(layout.unit, c.unit);
    ExpectRect(layout.outer, c.face.X, c.face.Y, c.face.Width, c.face.Height);
    ExpectRect(layout.middle, c.middle[0], c.middle[1], c.middle[2], c.middle[3]);
    ExpectRect(layout.inner, c.inner[0], c.inner[1], c.inner[2], c.inner[3]);
    EXPECT_NEAR(layout.cellWidth, c.cellWidth, 1e-4);  // inner is in single precision
    ASSERT_EQ(layout.windows.size(), 6u);
    // A gap follows each cell but the last, hence one fewer than the windows and the i < 5 below.
    ASSERT_EQ(layout.gaps.size(), 5u);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      ExpectRect(layout.windows[i], c.window0[0] + i * c.windowStep, c.window0[1], c.window0[2],
                 c.window0[3]);
      if (i < 5) {
        ExpectRect(layout.gaps[i], c.gap0[0] + i * c.windowStep, c.gap0[1], c.gap0[2], c.gap0[3]);
      }
    }
  }
}

// One cell is the whole digit area, whatever the gap: a gap that no second cell needs never
// enters its width, where even 1e18 would swamp it.
TEST(ComputeFaceLayout, OneWheelAndNoMargin) {
  // The sizes fail in different ways if the gap is added and taken away again. Doubles near 1e18
  // are 128 apart, so 200 would come back as 256; near 1e20 it would come back as 0.
  for (double gap : {2.0, 1e18, 1e20, static_cast<double>(std::numeric_limits<float>::max())}) {
    SCOPED_TRACE(gap);
    // BuildWheels is left out, so the margin and gap set here reach the layout as they are. The
    // single window comes from digitCount, as the list of wheels is still empty.
    CounterState state;
    state.digitCount = 1;
    state.margin = 0.0;
    state.cellGap = gap;
    const FaceLayout layout = ComputeFaceLayout({10, 20, 200, 50}, state);
    ExpectRect(layout.outer, 10, 20, 200, 50);
    ExpectRect(layout.middle, 10, 20, 200, 50);
    ExpectRect(layout.inner, 10, 20, 200, 50);
    EXPECT_DOUBLE_EQ(layout.cellWidth, 200.0);
    ASSERT_EQ(layout.windows.size(), 1u);
    // The default insets of 2 come out as 1 on this face, which is only 50 high: 10 + 1 = 11 and
    // 200 - 2 = 198.
    ExpectRect(layout.windows[0], 11, 21, 198, 48);
    EXPECT_TRUE(layout.gaps.empty());
  }
}

// Every window lies inside the digit area and left of the next, for faces of many shapes.
TEST(ComputeFaceLayout, WindowsStayInsideTheDigitAreaInOrder) {
  for (std::int32_t style : {0, 1, 2}) {
    for (std::int32_t digits : {1, 2, 6, 13}) {
      for (RectF face :
           {RectF(0, 0, 324, 52), RectF(3.5f, 7.25f, 61, 300), RectF(0, 0, 1920, 480)}) {
        SCOPED_TRACE(testing::Message() << "style " << style << ", " << digits << " digits, "
                                        << face.Width << " x " << face.Height);
        CounterState state;
        state.style = style;
        state.digitCount = digits;
        state.decimalCount = 1;
        state.BuildWheels();
        const FaceLayout layout = ComputeFaceLayout(face, state);
        const RectF& inner = layout.inner;
        // Neighbouring windows may share an edge, as in style 1 where the gap is 0, so rounding in
        // single precision could put one a hair over the other.
        const float slack = 1e-3f;
        for (std::size_t i = 0; i < layout.windows.size(); ++i) {
          const RectF& w = layout.windows[i];
          EXPECT_GE(w.X, inner.X - slack);
          EXPECT_GE(w.Y, inner.Y - slack);
          EXPECT_LE(w.X + w.Width, inner.X + inner.Width + slack);
          EXPECT_LE(w.Y + w.Height, inner.Y + inner.Height + slack);
          if (i + 1 < layout.windows.size()) {
            EXPECT_LE(w.X + w.Width, layout.windows[i + 1].X + slack);
            EXPECT_GE(layout.gaps[i].X, w.X + w.Width - slack);
          }
        }
      }
    }
  }
}

TEST(VisibleStripGlyphs, DigitsSeenInTheWindow) {
  struct Glyph {
    std::int32_t digit;
    float y;
  };
  // Each y is the glyph's centre, measured from the window's top: 40 plus 80 for each digit it
  // lies past the position. At 3.25 the 3 is at 40 - 20 = 20 and the 4 at 100, while the 2 at -60
  // is wholly out of sight. At a whole 3 the neighbours at -40 and 120 just touch the edges and
  // are still listed. The strip has a second 0 after the 9, seen at 9.5, but nothing before its
  // first 0. NaN and positions far off the strip give no glyphs.
  struct Case {
    double position;
    std::vector<Glyph> glyphs;
  };
  const float width = 58.333332f;
  const float height = 80.0f;
  const Case cases[] = {
      {3.0, {{2, -40}, {3, 40}, {4, 120}}},
      // The position is read in single precision, where this is a whole 3 with both of its
      // neighbours touching the window; scaled in double it would round to one float past
      // three windows and lose the 2.
      {3.0 + 1e-7, {{2, -40}, {3, 40}, {4, 120}}},
      {3.25, {{3, 20}, {4, 100}}},
      {9.5, {{9, 0}, {0, 80}}},
      {0.0, {{0, 40}, {1, 120}}},
      {9.0, {{8, -40}, {9, 40}, {0, 120}}},
      {std::numeric_limits<double>::quiet_NaN(), {}},
      {-3.0, {}},
      {25.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const std::vector<StripGlyph> glyphs = VisibleStripGlyphs(c.position, width, height);
    // Stops here on a wrong count, since the loop indexes both lists by the same i.
    ASSERT_EQ(glyphs.size(), c.glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      EXPECT_EQ(glyphs[i].digit, c.glyphs[i].digit);
      EXPECT_FLOAT_EQ(glyphs[i].x, width * 0.5f);
      EXPECT_FLOAT_EQ(glyphs[i].y, c.glyphs[i].y);
    }
  }
}

}  // namespace
