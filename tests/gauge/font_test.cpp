/*
 * Checks a font object that keeps its settings apart from the GDI+ font and brush made from them.
 * A test usually changes settings, calls CreateFontAndBrush with a context, measures or draws text
 * about a point, and then calls ReleaseFontAndBrush. Results are read from the measured box, from
 * the ink left on a canvas and from the context's status. Other tests check that the transform and
 * text hint survive each call, that small angles skip the rotation, and that objects are given
 * back.
 */
#include "gauge/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/gdiplus/gdiplus_testing.h"
#include "tests/support/canvas.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;
using namespace GaugeV3;
using tgc_test::Blue;
using tgc_test::Canvas;
using tgc_test::Red;

class FontTest : public ::testing::Test {
 protected:
  tgc_test::GdiplusSession session_;
};

// Copies the canvas's transform out as its six matrix elements, so that two snapshots can be
// compared with ==. The temporary matrix is freed here, which keeps the live counts level.
std::vector<REAL> WorldTransform(Canvas& canvas) {
  GpMatrix* matrix = nullptr;
  EXPECT_EQ(GdipCreateMatrix(&matrix), Ok);
  EXPECT_EQ(GdipGetWorldTransform(canvas.graphics(), matrix), Ok);
  std::vector<REAL> elements(6);
  EXPECT_EQ(GdipGetMatrixElements(matrix, elements.data()), Ok);
  GdipDeleteMatrix(matrix);
  return elements;
}

TEST_F(FontTest, DefaultsAndBareCopies) {
  GFont font;
  EXPECT_EQ(font.faceName, L"Verdana");
  EXPECT_EQ(font.color, 0xFF000000u);
  EXPECT_EQ(font.height, 30);
  EXPECT_EQ(font.weight, 400);
  EXPECT_EQ(font.font, nullptr);
  EXPECT_EQ(font.brush, nullptr);

  Canvas canvas(4, 4);
  font.color = 0xFF00FF00;
  font.height = 12;
  font.weight = 700;
  font.CreateFontAndBrush(canvas.context());
  ASSERT_NE(font.font, nullptr);
  ASSERT_NE(font.brush, nullptr);
  // A clone takes the four settings but not the font or brush, so two objects never share handles
  // and each can be released independently. The copy constructor below follows the same rule.
  std::unique_ptr<GFont> clone(font.Clone());
  EXPECT_EQ(clone->faceName, font.faceName);
  EXPECT_EQ(clone->color, 0xFF00FF00u);
  EXPECT_EQ(clone->height, 12);
  EXPECT_EQ(clone->weight, 700);
  EXPECT_EQ(clone->font, nullptr);
  EXPECT_EQ(clone->brush, nullptr);
  clone->ReleaseFontAndBrush();
  EXPECT_NE(font.font, nullptr);  // the source keeps its own
  const GFont copy(font);
  EXPECT_EQ(copy.font, nullptr);
  font.ReleaseFontAndBrush();
  EXPECT_EQ(font.font, nullptr);
  EXPECT_EQ(font.brush, nullptr);
}

TEST_F(FontTest, MeasuredBoxIsTheCellCentredOnThePoint) {
  Canvas canvas(4, 4);
  for (std::int32_t height : {12, 30, 61}) {
    SCOPED_TRACE(height);
    GFont font;
    font.height = height;
    font.CreateFontAndBrush(canvas.context());
    RectF box;
    // Centring on (0, 0) makes the check simple: X must be minus half the width and Y minus half
    // the height. A height of 30 must give a box 29 to 31 tall and more than 12 wide.
    font.MeasureString(canvas.context(), L"0", 0.0f, 0.0f, 0.0, &box);
    EXPECT_NEAR(box.Height, height, 1.0);  // ascent + descent
    EXPECT_NEAR(box.X + box.Width / 2, 0.0, 1e-4);
    EXPECT_NEAR(box.Y + box.Height / 2, 0.0, 1e-4);
    EXPECT_GT(box.Width, height * 0.4);
    font.ReleaseFontAndBrush();
  }
  EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);
}

TEST_F(FontTest, DrawnTextIsCentredAndTurnsAboutThePoint) {
  struct Case {
    double angle;
    bool upright;  // taller than wide
  };
  const Case cases[] = {{0.0, false}, {90.0, true}, {-90.0, true}, {180.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // Three zeros are wider than tall, so a quarter turn either way makes the ink upright and a
    // half turn does not. The ink's centre must stay near (50, 50), which it would not if the text
    // turned about the canvas origin.
    Canvas canvas(100, 100);
    GFont font;
    font.height = 20;
    font.CreateFontAndBrush(canvas.context());
    font.DrawString(canvas.context(), L"000", 50.0f, 50.0f, c.angle);
    font.ReleaseFontAndBrush();
    const Canvas::Ink ink = canvas.InkBox();
    EXPECT_EQ(ink.Height() > ink.Width(), c.upright) << ink.Width() << " x " << ink.Height();
    EXPECT_NEAR(ink.CentreX(), 50.0, 1.0);
    EXPECT_NEAR(ink.CentreY(), 50.0, 1.0);
    EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);
  }
}

TEST_F(FontTest, HintAndTransformArePutBackOnEveryPath) {
  Canvas canvas(60, 60);
  GFont font;
  font.CreateFontAndBrush(canvas.context());
  GpMatrix* shifted = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&shifted), Ok);
  // The shift makes the starting transform differ from the identity, so code that merely reset it,
  // instead of restoring it, would be caught. The unusual text hint set below serves the same
  // purpose.
  ASSERT_EQ(GdipTranslateMatrix(shifted, 3, 4, MatrixOrderAppend), Ok);
  ASSERT_EQ(GdipSetWorldTransform(canvas.graphics(), shifted), Ok);
  GdipDeleteMatrix(shifted);
  ASSERT_EQ(GdipSetTextRenderingHint(canvas.graphics(), TextRenderingHintSingleBitPerPixel), Ok);
  const std::vector<REAL> transform = WorldTransform(canvas);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const WCHAR* text : {static_cast<const WCHAR*>(nullptr), L"0"}) {
    // The angles lie on both sides of the 0.0001 limit, below which no rotation is made, and
    // include a value too large for a float and NaN. With null text they also run through the
    // paths that end early.
    for (double angle : {0.0, 0.00005, 0.0001, -0.0001, 30.0, -400.0, 1e300, nan}) {
      SCOPED_TRACE(testing::Message() << (text ? "text" : "null") << " at " << angle);
      RectF box(1, 2, 3, 4);
      font.MeasureString(canvas.context(), text, 30, 30, angle, &box);
      font.DrawString(canvas.context(), text, 30, 30, angle);
      if (text == nullptr) {
        EXPECT_EQ(box.X, 1);  // left as it was
      }
      EXPECT_EQ(WorldTransform(canvas), transform);
      // Starts from a different hint than the expected one, so a query that wrote nothing could
      // not pass.
      TextRenderingHint hint = TextRenderingHintAntiAlias;
      EXPECT_EQ(GdipGetTextRenderingHint(canvas.graphics(), &hint), Ok);
      EXPECT_EQ(hint, TextRenderingHintSingleBitPerPixel);
    }
  }
  font.ReleaseFontAndBrush();
  EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);
}

TEST_F(FontTest, OnlyAnglesFromTheSinglePrecisionLimitOnTurnTheTransform) {
  // With memory for the string format but none for matrices, only a call that turns the
  // transform fails: that tells which way each angle went.
  struct Case {
    double angle;
    bool turns;
  };
  // Rounded to single precision, 0.0001 becomes about 0.0000999999975, just under the double of
  // the same name. An angle of 0.0001 therefore already turns, while 0.0000999 does not. The sign
  // makes no difference, and NaN is expected to turn.
  const Case cases[] = {{0.0, false},   {0.00005, false}, {0.0000999, false},   {-0.0000999, false},
                        {0.0001, true}, {-0.0001, true},  {std::nan(""), true}, {1.0, true}};
  Canvas canvas(40, 40);
  GFont font;
  font.CreateFontAndBrush(canvas.context());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // Each case gets its own context on the same device context, so an OutOfMemory from one row
    // cannot show up in the next.
    Graphics context;
    ASSERT_EQ(GdipCreateFromHDC(canvas.hdc(), &context.handle), Ok);
    RectF box(-1, -1, -1, -1);
    {
      Testing::ScopedAllocFailure onlyTheFormat(1);
      font.MeasureString(&context, L"0", 20, 20, c.angle, &box);
    }
    EXPECT_EQ(context.GetLastStatus(), c.turns ? OutOfMemory : Ok);
    // The box starts at -1, so finding that value again means the failed measurement never wrote
    // to it.
    EXPECT_EQ(box.X == -1.0f, c.turns);
  }
  font.ReleaseFontAndBrush();
}

TEST_F(FontTest, SettingsTakeEffectOnlyWhenMadeAgain) {
  Canvas canvas(60, 60);
  GFont font;
  font.color = 0xFFFF0000;
  font.height = 20;
  font.CreateFontAndBrush(canvas.context());
  // The font and brush already exist, so these changes must not show yet: the box still measures
  // 20 and the ink is still red.
  font.color = 0xFF0000FF;
  font.height = 40;
  RectF box;
  font.MeasureString(canvas.context(), L"0", 30, 30, 0.0, &box);
  EXPECT_NEAR(box.Height, 20, 1.0);
  font.DrawString(canvas.context(), L"0", 30, 30, 0.0);
  const Canvas::Ink red = canvas.InkBox();
  // Samples just inside the top and left edges of the ink. The two are added because either point
  // may fall in a gap of the glyph.
  EXPECT_GT(Red(canvas.Pixel(static_cast<int>(red.CentreX()), red.top + 1)) +
                Red(canvas.Pixel(red.left + 1, static_cast<int>(red.CentreY()))),
            0);
  font.ReleaseFontAndBrush();
  font.CreateFontAndBrush(canvas.context());
  font.MeasureString(canvas.context(), L"0", 30, 30, 0.0, &box);
  EXPECT_NEAR(box.Height, 40, 1.0);
  // A new canvas, since the red text drawn earlier would otherwise be counted as red ink.
  Canvas blue(60, 60);
  font.DrawString(blue.context(), L"0", 30, 30, 0.0);
  int blueInk = 0, redInk = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      blueInk += Blue(blue.Pixel(x, y)) > 0;
      redInk += Red(blue.Pixel(x, y)) > 0;
    }
  }
  EXPECT_GT(blueInk, 0);
  EXPECT_EQ(redInk, 0);
  font.ReleaseFontAndBrush();
}

TEST_F(FontTest, BareFontsAndLongFaceNames) {
  Canvas canvas(40, 40);
  GFont bare;
  RectF box(1, 2, 3, 4);
  // Without CreateFontAndBrush there is nothing to draw with: the box keeps its values, no ink
  // appears, and the context reports InvalidParameter.
  bare.MeasureString(canvas.context(), L"0", 20, 20, 0.0, &box);
  bare.DrawString(canvas.context(), L"0", 20, 20, 0.0);
  EXPECT_EQ(box.X, 1);
  EXPECT_EQ(canvas.InkBox().Width(), 0);
  EXPECT_EQ(canvas.context()->GetLastStatus(), InvalidParameter);

  // A context whose device context is lent out cannot give one: the font is refused.
  HDC lent = nullptr;
  ASSERT_EQ(GdipGetDC(canvas.graphics(), &lent), Ok);
  GFont refused;
  refused.CreateFontAndBrush(canvas.context());
  ASSERT_NE(refused.font, nullptr);
  // The font wrapper stays, with a null handle and the failure's status, while the brush needs no
  // device context and is made as usual.
  EXPECT_EQ(refused.font->handle, nullptr);
  EXPECT_EQ(refused.font->GetLastStatus(), InvalidParameter);
  EXPECT_NE(refused.brush->handle, nullptr);
  EXPECT_EQ(GdipReleaseDC(canvas.graphics(), lent), Ok);
  refused.ReleaseFontAndBrush();

  // 40 characters: the first 31 go into the LOGFONT.
  GFont longName;
  // A LOGFONT face name holds 32 characters including the terminator, so 31 of the 40 fit. A cut
  // name still has to give a usable font, which the ink below shows.
  longName.faceName = std::wstring(40, L'x');
  Canvas other(40, 40);
  longName.CreateFontAndBrush(other.context());
  ASSERT_NE(longName.font, nullptr);
  EXPECT_EQ(longName.font->GetLastStatus(), Ok);
  longName.DrawString(other.context(), L"0", 20, 20, 0.0);
  EXPECT_GT(other.InkBox().Width(), 0);
  longName.ReleaseFontAndBrush();
}

TEST_F(FontTest, AWholeRoundOfTextLeavesTheObjectCountsAsFound) {
  Canvas canvas(40, 40);
  const auto before = Testing::LiveObjectCounts();
  GFont font;
  font.CreateFontAndBrush(canvas.context());
  RectF box;
  // One angle without rotation and one with it, so that the objects made on both routes are
  // counted.
  for (double angle : {0.0, 30.0}) {
    font.MeasureString(canvas.context(), L"0", 20, 20, angle, &box);
    font.DrawString(canvas.context(), L"12", 20, 20, angle);
  }
  // The font and brush are held until this call, so the counts can match only after it.
  font.ReleaseFontAndBrush();
  EXPECT_EQ(Testing::LiveObjectCounts(), before);
  EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);
}

}  // namespace
