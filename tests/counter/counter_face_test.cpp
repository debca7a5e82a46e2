#include "counter/counter_face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "counter/face_layout.h"
#include "counter/wheel_animation.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/desktop.h"
#include "tests/counter/face_image.h"
#include "tests/support/gdiplus_session.h"
#include "tests/support/reference_image.h"

namespace {

using counter_test::FaceImage;
using counter_test::SetWheels;
using Gdiplus::RectF;
using tgc_test::Rgb;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
  double CenterX() const { return (left + right) / 2.0; }
  double CenterY() const { return (top + bottom) / 2.0; }
};

// The box of the pixels inside `area` for which `ink` holds, if there are any.
template <typename Ink>
std::optional<Box> InkBox(const FaceImage& image, const RectF& area, Ink ink) {
  std::optional<Box> box;
  for (int y = static_cast<int>(area.Y); y < static_cast<int>(area.Y + area.Height); ++y) {
    for (int x = static_cast<int>(area.X); x < static_cast<int>(area.X + area.Width); ++x) {
      if (!ink(image.At(x, y))) continue;
      if (!box) box = Box{x, y, x + 1, y + 1};
      box->left = std::min(box->left, x);
      box->top = std::min(box->top, y);
      box->right = std::max(box->right, x + 1);
      box->bottom = std::max(box->bottom, y + 1);
    }
  }
  return box;
}

bool Dark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; }
bool Red(Rgb c) { return c.r > 180 && c.g < 110 && c.b < 110; }
bool Near(Rgb c, Rgb expected, int tolerance) {
  return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
         std::abs(c.b - expected.b) <= tolerance;
}

class CounterFaceTest : public testing::Test {
 protected:
  // A counter as its window builds it: the style's presets, every wheel at 0.
  static void Build(CounterState& state, std::int32_t style) {
    state.style = style;
    state.BuildWheels();
  }

  tgc_test::GdiplusSession session;
};

TEST_F(CounterFaceTest, FirstRenderShowsAZeroCentredInEveryWindow) {
  FaceImage image(400, 100);
  CounterState state;
  Build(state, 0);
  image.Draw(state);

  const FaceLayout layout = ComputeFaceLayout(RectF(0, 0, 400, 100), state);
  for (std::size_t i = 0; i < layout.windows.size(); ++i) {
    SCOPED_TRACE(i);
    const RectF& window = layout.windows[i];
    const bool decimal = i == 5;
    const std::optional<Box> zero = InkBox(image, window, decimal ? Red : Dark);
    ASSERT_TRUE(zero);
    EXPECT_NEAR(zero->CenterX(), window.X + window.Width / 2, 1.5);
    EXPECT_NEAR(zero->CenterY(), window.Y + window.Height / 2, 1.5);
    // Only the zero shows: the 1 below it is cut away by the window's edge.
    EXPECT_LT(zero->bottom - zero->top, window.Height * 0.8);
    EXPECT_FALSE(InkBox(image, window, decimal ? Dark : Red));
    // The glyph's inside has the digit colour itself.
    const Rgb digit = decimal ? Rgb{0xFF, 0x14, 0x14} : Rgb{0, 0, 0};
    EXPECT_TRUE(InkBox(image, window, [&](Rgb c) { return Near(c, digit, 2); }));
  }
}

TEST_F(CounterFaceTest, RollingWheelShowsTheDigitsOnEitherSideCutByItsWindow) {
  FaceImage image(400, 100);
  CounterState state;
  Build(state, 0);
  SetWheels(state, {0.0, 9.5, 3.25, 3.0});
  image.Draw(state);

  const FaceLayout layout = ComputeFaceLayout(RectF(0, 0, 400, 100), state);
  auto band = [&](int wheel, double from, double to) {  // fractions of the window's height
    const RectF& w = layout.windows[wheel];
    return InkBox(image,
                  RectF(w.X, static_cast<float>(w.Y + from * w.Height), w.Width,
                        static_cast<float>((to - from) * w.Height)),
                  Dark)
        .has_value();
  };
  // At 9.5 the lower half of a 9 fills the top of the window, the upper half of a 0 its
  // bottom, with nothing across the middle.
  EXPECT_TRUE(band(1, 0.0, 0.05));
  EXPECT_FALSE(band(1, 0.45, 0.55));
  EXPECT_TRUE(band(1, 0.95, 1.0));
  // At 3.25 the 3 is a quarter window up and cut at the top; the 4 just comes in below.
  EXPECT_TRUE(band(2, 0.0, 0.05));
  EXPECT_FALSE(band(2, 0.6, 0.8));
  EXPECT_TRUE(band(2, 0.95, 1.0));
  // Whole positions show one digit, clear of both edges.
  for (int wheel : {0, 3}) {
    EXPECT_FALSE(band(wheel, 0.0, 0.1));
    EXPECT_TRUE(band(wheel, 0.45, 0.55));
    EXPECT_FALSE(band(wheel, 0.9, 1.0));
  }
}

TEST_F(CounterFaceTest, GapLinesDrumsAndCornersFollowTheStyle) {
  const RectF face(0, 0, 400, 100);
  const Rgb background{0xF6, 0xF5, 0xF4};

  {
    SCOPED_TRACE("style 0: grey lines along the gaps, ending short of the cells' ends");
    FaceImage image(400, 100);
    CounterState state;
    Build(state, 0);
    image.Draw(state);
    const FaceLayout layout = ComputeFaceLayout(face, state);
    for (const RectF& gap : layout.gaps) {
      const int x = static_cast<int>(gap.X);
      EXPECT_TRUE(
          Near(image.At(x, static_cast<int>(gap.Y + gap.Height / 2)), {0x82, 0x82, 0x82}, 4));
      EXPECT_GT(image.At(x, static_cast<int>(gap.Y + 0.05 * gap.Height)).r, 160);
    }
    EXPECT_FALSE(Near(image.At(0, 0), background, 8));
  }
  {
    SCOPED_TRACE("style 1: red drums behind the two decimal windows, no lines");
    FaceImage image(400, 100);
    CounterState state;
    Build(state, 1);
    image.Draw(state);
    const FaceLayout layout = ComputeFaceLayout(face, state);
    for (std::size_t i = 0; i < layout.windows.size(); ++i) {
      const RectF& w = layout.windows[i];
      const Rgb side = image.At(static_cast<int>(w.X + 3), static_cast<int>(w.Y + w.Height / 2));
      if (i >= 4) {
        EXPECT_TRUE(Near(side, {0xFF, 0, 0}, 12)) << i;
        EXPECT_TRUE(Near(image.At(static_cast<int>(w.X + 3), static_cast<int>(w.Y + 1)),
                         {0xFF, 0x78, 0x78}, 16))
            << i;
      } else {
        EXPECT_TRUE(Near(side, {0x3C, 0x3C, 0x3C}, 12)) << i;
      }
    }
    for (int i = 0; i < 3; ++i) {  // between integer cells; the drums start at gap 3
      const RectF& gap = layout.gaps[i];
      EXPECT_LT(image.At(static_cast<int>(gap.X), static_cast<int>(gap.Y + gap.Height / 2)).r, 90);
    }
  }
  {
    SCOPED_TRACE("style 2: the background shows only outside the rounded corners");
    FaceImage image(400, 100);
    CounterState state;
    Build(state, 2);
    image.Draw(state);
    EXPECT_TRUE(Near(image.At(0, 0), background, 0));
    EXPECT_TRUE(Near(image.At(399, 99), background, 0));
    EXPECT_FALSE(Near(image.At(200, 0), background, 8));
    EXPECT_FALSE(Near(image.At(0, 50), background, 8));
  }
}

TEST_F(CounterFaceTest, DigitColoursComeFromTheStyleOrFromTheSlots) {
  {
    CounterState state;
    Build(state, 2);
    state.colors = {1, 2, 3, 4, 5, 6};
    FaceImage image(100, 40);
    image.Draw(state);
    EXPECT_EQ(state.colors[4], 0xFF4783B5u);
    EXPECT_EQ(state.colors[5], 0xFFB01E1Eu);
    EXPECT_EQ(state.colors[0], 1u);
    EXPECT_EQ(state.colors[3], 4u);
  }
  {
    SCOPED_TRACE("style 5: red-to-blue diagonal frame, second ring reversed, slot colours");
    CounterState state;
    Build(state, 5);
    state.colors[4] = 0xFF00FF00;
    state.colors[5] = 0xFF00FFFF;
    FaceImage image(400, 100);
    image.Draw(state);
    EXPECT_EQ(state.colors[4], 0xFF00FF00u);
    const Rgb topLeft = image.At(1, 1);
    const Rgb bottomRight = image.At(398, 98);
    EXPECT_GT(topLeft.r, 200);
    EXPECT_LT(topLeft.b, 60);
    EXPECT_GT(bottomRight.b, 200);
    EXPECT_LT(bottomRight.r, 60);
    const Rgb ringTopLeft = image.At(5, 5);  // inside the second ring, from (4, 4)
    EXPECT_GT(ringTopLeft.b, 200);
    EXPECT_LT(ringTopLeft.r, 60);
    const FaceLayout layout = ComputeFaceLayout(RectF(0, 0, 400, 100), state);
    auto green = [](Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; };
    auto cyan = [](Rgb c) { return c.g > 200 && c.b > 200 && c.r < 60; };
    EXPECT_TRUE(InkBox(image, layout.windows[0], green));
    EXPECT_TRUE(InkBox(image, layout.windows[5], cyan));
  }
}

TEST_F(CounterFaceTest, DigitsTooWideForTheirWindowsAreMadeSmaller) {
  // Thirteen wheels in 300 x 80: a zero at the windows' full height would be twice as wide
  // as a window.
  FaceImage image(300, 80);
  CounterState state;
  state.digitCount = 13;
  Build(state, 0);
  image.Draw(state);
  const FaceLayout layout = ComputeFaceLayout(RectF(0, 0, 300, 80), state);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const RectF& w = layout.windows[i];
    const std::optional<Box> zero = InkBox(image, w, Dark);
    ASSERT_TRUE(zero);
    EXPECT_GT(zero->left, static_cast<int>(w.X) + 1);
    EXPECT_LT(zero->right, static_cast<int>(w.X + w.Width));
    EXPECT_LT(zero->bottom - zero->top, w.Height * 0.5);  // smaller in both directions
  }
}

TEST_F(CounterFaceTest, ContextSettingsAndObjectCountsAreAsFound) {
  for (std::int32_t style : {0, 1, 2, 5}) {
    SCOPED_TRACE(style);
    FaceImage image(324, 52);
    CounterState state;
    Build(state, style);
    SetWheels(state, {1.0, 2.5, 9.75, 0.0, 4.0, 7.125});
    Gdiplus::GpGraphics* g = image.graphics();
    ASSERT_EQ(Gdiplus::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias), Gdiplus::Ok);
    ASSERT_EQ(Gdiplus::GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintClearTypeGridFit),
              Gdiplus::Ok);
    const auto before = Gdiplus::Testing::LiveObjectCounts();
    image.Draw(state);
    EXPECT_EQ(Gdiplus::Testing::LiveObjectCounts(), before);
    Gdiplus::SmoothingMode mode{};
    Gdiplus::TextRenderingHint hint{};
    EXPECT_EQ(Gdiplus::GdipGetSmoothingMode(g, &mode), Gdiplus::Ok);
    EXPECT_EQ(Gdiplus::GdipGetTextRenderingHint(g, &hint), Gdiplus::Ok);
    EXPECT_EQ(mode, Gdiplus::SmoothingModeAntiAlias);
    EXPECT_EQ(hint, Gdiplus::TextRenderingHintClearTypeGridFit);
  }
}

// A host keeping the wheel strips gets, step after step, the face drawn anew: through wheels
// that move and stand still, blank zeros coming in, new digit colours, new face sizes, a new
// screen scale, wheels beyond 0 to 10 and more wheels.
TEST_F(CounterFaceTest, KeptWheelStripsGiveTheFaceDrawnAnew) {
  struct Step {
    const char* name;
    std::function<void(CounterState&)> change;
    int width = 324, height = 52, scale = 1;
  };
  const Step steps[] = {
      {"first",
       [](CounterState& s) {
         SetWheels(s, {0.0, 0.0, 3.25, 5.0, 6.0, 9.5});
       }},
      {"one wheel moved",
       [](CounterState& s) {
         SetWheels(s, {0.0, 0.0, 3.45});
       }},
      {"nothing moved", [](CounterState&) {}},
      {"blank leading zeros", [](CounterState& s) { s.format.blankLeadingZeros = true; }},
      {"new digit colours", [](CounterState& s) { s.colors[4] = 0xFF20A040; }},
      {"a wider face", [](CounterState&) {}, 420, 52},
      {"a larger face", [](CounterState&) {}, 648, 104},
      {"a denser screen", [](CounterState&) {}, 324, 52, 2},
      {"wheels beyond 0 to 10",
       [](CounterState& s) {
         SetWheels(s, {-2.5, kNaN, 14.0});
       }},
      {"again", [](CounterState&) {}},
      {"more wheels",
       [](CounterState& s) {
         s.digitCount = 8;
         s.BuildWheels();
         SetWheels(s, {1.0, 2.0, 3.0, 4.5, 5.0, 6.0, 7.0, 8.25});
       }},
  };
  CounterState state;
  // A style whose digits take their colours from the state's slots.
  Build(state, 4);
  WheelStrips strips;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(state);
    win::SetDesktopScale(step.scale);
    FaceImage kept(step.width, step.height, step.scale);
    kept.Draw(state, &strips);
    FaceImage anew(step.width, step.height, step.scale);
    anew.Draw(state);
    int differing = 0;
    for (int y = 0; y < anew.height(); ++y) {
      for (int x = 0; x < anew.width(); ++x) differing += kept.Pixel(x, y) != anew.Pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
  }
  win::SetDesktopScale(1);
}

// Faces of no size or of absurd size, and wheels a host put outside 0 to 10, draw what they
// can: no crash, no read out of bounds, nothing leaked, and the context still draws.
TEST_F(CounterFaceTest, OddFacesAndWheelsDrawWhatTheyCan) {
  struct Case {
    const char* name;
    RectF face;
    double position;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"empty face", {0, 0, 0, 0}, 0.0},
      {"negative size", {0, 0, -50, 20}, 3.0},
      {"NaN face", {nan, nan, nan, nan}, 3.0},
      {"infinite face", {0, 0, inf, inf}, 3.0},
      {"face too wide for wheel bitmaps", {0, 0, 300000, 100}, 3.0},
      {"huge face", {-1e9f, -1e9f, 2e9f, 2e9f}, 3.0},
      {"NaN wheels", {0, 0, 120, 40}, kNaN},
      {"negative wheels", {0, 0, 120, 40}, -7.5},
      {"far wheels", {0, 0, 120, 40}, 1e300},
      {"infinite wheels", {0, 0, 120, 40}, -kInf},
  };
  for (const Case& c : cases) {
    for (std::int32_t style : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << c.name << ", style " << style);
      FaceImage image(120, 40);
      CounterState state;
      Build(state, style);
      for (auto& wheel : state.wheels) wheel->position = c.position;
      const auto before = Gdiplus::Testing::LiveObjectCounts();
      image.Draw(state, c.face);
      EXPECT_EQ(Gdiplus::Testing::LiveObjectCounts(), before);

      // A normal face afterwards still lights its pixels.
      CounterState normal;
      Build(normal, 0);
      image.Draw(normal);
      EXPECT_TRUE(Near(image.At(60, 1), {0x82, 0x82, 0x82}, 40));
    }
  }
}

// Whole faces against reference pictures. They are made with the render tool, with the
// tests' own fonts, e.g. for the first:
//   FONTCONFIG_FILE=tests/support/fonts.conf build/tools/render_face --style 0
//     --value 12356.89 tests/counter/reference/style0-12356.9.png
TEST_F(CounterFaceTest, WholeFacesMatchTheirReferencePictures) {
  struct Case {
    const char* name;
    std::int32_t style, digits, width, height;
    std::vector<double> wheels;
  };
  const Case cases[] = {
      {"style0-12356.9", 0, 6, 324, 52, {1, 2, 3, 5, 6, 9}},
      {"style1-2356.89", 1, 6, 324, 52, {2, 3, 5, 6, 8, 9}},
      {"style2-12356.9", 2, 6, 324, 52, {1, 2, 3, 5, 6, 9}},
      {"style0-rolling", 0, 6, 648, 104, {0, 1, 2, 3.25, 9.5, 0}},
      {"style2-narrow", 2, 13, 300, 80, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0.5, 1.5, 2.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaceImage image(c.width, c.height);
    CounterState state;
    state.digitCount = c.digits;
    Build(state, c.style);
    for (std::size_t i = 0; i < c.wheels.size(); ++i) state.wheels[i]->position = c.wheels[i];
    image.Draw(state);
    tgc_test::ExpectMatchesReference(image, TGC_REFERENCE_DIR, c.name);
  }
}

}  // namespace
