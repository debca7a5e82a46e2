/*
 * Checks the flat GDI+ text functions by measuring strings and by drawing them on small canvases
 * whose pixels are read back. The fixture keeps a session, a black brush and a string format
 * centred both ways, while the tests make and delete their own fonts through MakeFont. Measuring
 * tests look at the returned box, and drawing tests at the extent of the ink or at single pixels.
 * Most layout rectangles have no width or height, so the text is not wrapped and is centred on the
 * rectangle's corner point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "tests/support/canvas.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;
using tgc_test::Alpha;
using tgc_test::Canvas;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &black_), Ok);
    GpStringFormat* generic = nullptr;
    ASSERT_EQ(GdipStringFormatGetGenericTypographic(&generic), Ok);
    // The generic format refuses changes, so the alignment goes on a clone, which the fixture owns
    // and TearDown deletes.
    ASSERT_EQ(GdipCloneStringFormat(generic, &centred_), Ok);
    ASSERT_EQ(GdipSetStringFormatAlign(centred_, StringAlignmentCenter), Ok);
    ASSERT_EQ(GdipSetStringFormatLineAlign(centred_, StringAlignmentCenter), Ok);
  }
  void TearDown() override {
    GdipDeleteStringFormat(centred_);
    GdipDeleteBrush(black_);
  }

  // Makes a font the caller must release with GdipDeleteFont. A positive height sets the whole
  // cell, a negative one the em.
  static GpFont* MakeFont(Canvas& canvas, LONG height, const wchar_t* face = L"Verdana") {
    LOGFONTW logfont{};
    logfont.lfHeight = height;
    logfont.lfWeight = 400;
    // The field holds 32 characters and the structure starts zeroed, so copying at most 31 leaves
    // a terminator in place.
    std::wcsncpy(logfont.lfFaceName, face, 31);
    GpFont* font = nullptr;
    EXPECT_EQ(GdipCreateFontFromLogfontW(canvas.hdc(), &logfont, &font), Ok);
    return font;
  }

  // Measures a null-terminated text without wrapping. With the centred format, x and y are the
  // middle of the resulting box, not its corner.
  RectF Measure(Canvas& canvas, GpFont* font, const wchar_t* text, float x = 0, float y = 0) {
    const RectF layout(x, y, 0, 0);
    // The -1 values make a box that was never written stand out in the callers' comparisons.
    RectF box(-1, -1, -1, -1);
    EXPECT_EQ(GdipMeasureString(canvas.graphics(), text, -1, font, &layout, centred_, &box, nullptr,
                                nullptr),
              Ok);
    return box;
  }

  // As a member, the session is constructed before SetUp and destroyed after TearDown, so it
  // outlasts the brush and the format.
  tgc_test::GdiplusSession session_;
  // Null until SetUp fills them. googletest runs TearDown even after a fatal failure in SetUp, so
  // the deletes can meet a null here.
  GpSolidFill* black_ = nullptr;
  GpStringFormat* centred_ = nullptr;
};

// The expected figures hold only where Verdana, the face asked for, resolves to a font with the
// 1.164 ratio.
TEST_F(TextTest, PositiveHeightIsTheCellHeightNegativeTheEm) {
  Canvas canvas(1, 1);
  struct Case {
    LONG height;
    double lineHeight;
  };
  // DejaVu Sans: ascent + descent is 1.164 em.
  const Case cases[] = {{10, 10}, {30, 30}, {57, 57}, {-20, 20 * 1.164}, {-50, 50 * 1.164}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    GpFont* font = MakeFont(canvas, c.height);
    const RectF box = Measure(canvas, font, L"0");
    // One pixel of slack still tells the two readings apart: height 10 accepts 9 to 11, while 10
    // taken as the em would give 11.64. Likewise -20 accepts 22.28 to 24.28, and a cell of 20
    // falls outside.
    EXPECT_NEAR(box.Height, c.lineHeight, 1.0);
    // Measured twice, the same box to the last bit.
    const RectF again = Measure(canvas, font, L"0");
    EXPECT_EQ(again.X, box.X);
    EXPECT_EQ(again.Width, box.Width);
    EXPECT_EQ(again.Height, box.Height);
    GdipDeleteFont(font);
  }
}

TEST_F(TextTest, CentredBoxesAndTrailingSpaces) {
  Canvas canvas(1, 1);
  GpFont* font = MakeFont(canvas, 30);
  for (const wchar_t* text : {L"0", L"12356.9", L"Wij"}) {
    SCOPED_TRACE(testing::Message() << text);
    const RectF box = Measure(canvas, font, text, 17.0f, -4.0f);
    EXPECT_NEAR(box.X + box.Width / 2, 17.0, 1e-3);
    EXPECT_NEAR(box.Y + box.Height / 2, -4.0, 1e-3);
  }
  // Digits share one advance; trailing spaces add nothing, inner ones do.
  const RectF one = Measure(canvas, font, L"0");
  // This also shows that no padding is added: with padding p, "0" would measure w + p and "00" 2w
  // + p, which is not twice the first.
  EXPECT_NEAR(Measure(canvas, font, L"00").Width, 2 * one.Width, 1e-3);
  EXPECT_EQ(Measure(canvas, font, L"00  ").Width, Measure(canvas, font, L"00").Width);
  EXPECT_GT(Measure(canvas, font, L"0 0").Width, 2 * one.Width);
  // A length shorter than the string measures only its start.
  const RectF layout(0, 0, 0, 0);
  RectF box;
  INT fitted = 0, lines = 0;
  EXPECT_EQ(GdipMeasureString(canvas.graphics(), L"000", 2, font, &layout, centred_, &box, &fitted,
                              &lines),
            Ok);
  EXPECT_NEAR(box.Width, 2 * one.Width, 1e-3);
  // The count is of characters laid out, so it is the 2 passed in and not the 3 in the literal.
  EXPECT_EQ(fitted, 2);
  EXPECT_EQ(lines, 1);
  GdipDeleteFont(font);
}

// The measured box spans the font's ascent and descent whatever the glyph, so its centre need not
// be the ink's. For a digit in this font the two agree to within the one pixel allowed here.
TEST_F(TextTest, DrawnDigitHasItsInkCentredOnThePoint) {
  Canvas canvas(80, 60);
  GpFont* font = MakeFont(canvas, 30);
  const RectF layout(40, 30, 0, 0);
  ASSERT_EQ(GdipDrawString(canvas.graphics(), L"0", -1, font, &layout, centred_, black_), Ok);
  const Canvas::Ink ink = canvas.InkBox();
  // Half of the 30 pixel cell, which rules out a blank or badly shrunken drawing.
  EXPECT_GT(ink.Height(), 15);
  EXPECT_NEAR(ink.CentreX(), 40.0, 1.0);
  EXPECT_NEAR(ink.CentreY(), 30.0, 1.0);
  GdipDeleteFont(font);
}

TEST_F(TextTest, RenderingHintChoosesAntialiasing) {
  struct Case {
    TextRenderingHint hint;
    bool greys;
  };
  const Case cases[] = {{TextRenderingHintAntiAlias, true},
                        {TextRenderingHintSingleBitPerPixel, false},
                        {TextRenderingHintSingleBitPerPixelGridFit, false},
                        {TextRenderingHintSystemDefault, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    // A new canvas for each hint keeps one case's ink out of the next one's counts.
    Canvas canvas(40, 40);
    GpFont* font = MakeFont(canvas, 30);
    ASSERT_EQ(GdipSetTextRenderingHint(canvas.graphics(), c.hint), Ok);
    const RectF layout(20, 20, 0, 0);
    ASSERT_EQ(GdipDrawString(canvas.graphics(), L"0", -1, font, &layout, centred_, black_), Ok);
    int partial = 0, full = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const int alpha = Alpha(canvas.Pixel(x, y));
        // The brush is opaque, so alpha tells how much of a pixel the glyph covers. Values
        // strictly between 0 and 255 come from smoothed edges.
        partial += alpha > 0 && alpha < 255;
        full += alpha == 255;
      }
    }
    // Without this check a blank canvas would pass the two cases that expect no greys.
    EXPECT_GT(full, 0);
    EXPECT_EQ(partial > 0, c.greys) << partial;
    GdipDeleteFont(font);
  }
}

TEST_F(TextTest, FormatsAndBadArguments) {
  Canvas canvas(20, 20);
  GpFont* font = MakeFont(canvas, 12);
  GpStringFormat* generic = nullptr;
  ASSERT_EQ(GdipStringFormatGetGenericTypographic(&generic), Ok);
  // The shared format is for copying only.
  EXPECT_EQ(GdipSetStringFormatAlign(generic, StringAlignmentCenter), InvalidParameter);
  EXPECT_EQ(GdipDeleteStringFormat(generic), InvalidParameter);
  // 3 is one past StringAlignmentFar, the last valid alignment.
  EXPECT_EQ(GdipSetStringFormatAlign(centred_, static_cast<StringAlignment>(3)), InvalidParameter);

  const RectF layout(10, 10, 0, 0);
  const RectF nanLayout(std::nanf(""), 10, 0, 0);
  // Four known values, so that a refused measurement that wrote to the box would be noticed
  // further down.
  RectF box(1, 2, 3, 4);
  INT lines = 0;
  GpGraphics* g = canvas.graphics();
  EXPECT_EQ(GdipMeasureString(g, nullptr, -1, font, &layout, centred_, &box, nullptr, nullptr),
            InvalidParameter);
  EXPECT_EQ(GdipMeasureString(g, L"0", -1, nullptr, &layout, centred_, &box, nullptr, nullptr),
            InvalidParameter);
  // -1 asks for the text to be read up to its terminator; -2 is not taken as another way to say
  // so.
  EXPECT_EQ(GdipMeasureString(g, L"0", -2, font, &layout, centred_, &box, nullptr, nullptr),
            InvalidParameter);
  EXPECT_EQ(GdipMeasureString(g, L"0", -1, font, &nanLayout, centred_, &box, nullptr, nullptr),
            InvalidParameter);
  EXPECT_EQ(GdipMeasureString(g, L"0", -1, font, &layout, centred_, nullptr, nullptr, nullptr),
            InvalidParameter);
  EXPECT_EQ(box.X, 1);  // nothing written on failure
  EXPECT_EQ(box.Height, 4);
  EXPECT_EQ(GdipDrawString(g, L"0", -1, font, &layout, centred_, nullptr), InvalidParameter);
  EXPECT_EQ(GdipDrawString(g, L"0", -1, font, nullptr, centred_, black_), InvalidParameter);

  LOGFONTW logfont{};
  GpFont* bad = nullptr;
  EXPECT_EQ(GdipCreateFontFromLogfontW(nullptr, &logfont, &bad), InvalidParameter);
  logfont.lfHeight = 100000;
  EXPECT_EQ(GdipCreateFontFromLogfontW(canvas.hdc(), &logfont, &bad), InvalidParameter);
  // The lowest 32-bit value, written as a subtraction because 2147483648 does not fit an int. Its
  // negation overflows, so a range check that simply flips the sign would not catch it.
  logfont.lfHeight = -2147483647 - 1;
  EXPECT_EQ(GdipCreateFontFromLogfontW(canvas.hdc(), &logfont, &bad), InvalidParameter);
  EXPECT_EQ(bad, nullptr);
  // A face name filling the whole field without a terminator is read no further.
  for (WCHAR& c : logfont.lfFaceName) c = L'x';
  // The structure is reused, so the refused height must be replaced. Zero is accepted, which
  // leaves the face name as the only unusual input.
  logfont.lfHeight = 0;
  EXPECT_EQ(GdipCreateFontFromLogfontW(canvas.hdc(), &logfont, &bad), Ok);
  GdipDeleteFont(bad);

  // A rectangle too wide for pango's units lays the text out on one line.
  const RectF vast(0, 10, 3e38f, 0);
  // Pango counts 1024 units to the point or pixel, and 3e38 times 1024 is beyond the largest
  // float, about 3.4e38. The space offers a place to break, so a width that collapsed in
  // conversion could show up as a second line.
  EXPECT_EQ(GdipMeasureString(g, L"0 0", -1, font, &vast, centred_, &box, nullptr, &lines), Ok);
  EXPECT_EQ(lines, 1);

  // After all that the context still draws.
  EXPECT_EQ(GdipDrawString(g, L"0", -1, font, &layout, centred_, black_), Ok);
  EXPECT_GT(canvas.InkBox().Width(), 0);
  GdipDeleteFont(font);
}

// Text up to the documented lengths is drawn and measured; one character more is refused before
// pango sees it, and leaves the caller's box as it was.
TEST_F(TextTest, TextBeyondItsLimitIsRefused) {
  Canvas canvas(64, 64);
  GpFont* font = MakeFont(canvas, 14);
  struct Case {
    std::size_t length;
    REAL wrapWidth;
    Status status;
  };
  // The limit depends on wrapping: 16384 characters without a wrap width, 2048 with one. Each pair
  // holds the last length accepted and the first refused.
  const Case cases[] = {{16384, 0.0f, Ok},
                        {16385, 0.0f, ValueOverflow},
                        {2048, 64.0f, Ok},
                        {2049, 64.0f, ValueOverflow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " characters, " << c.wrapWidth << " wide");
    const std::wstring text(c.length, L'8');
    const RectF layout(0, 0, c.wrapWidth, 0);
    // Drawing finds the length from the terminator while measuring is handed it, so the limit is
    // checked for both ways of giving a length.
    EXPECT_EQ(GdipDrawString(canvas.graphics(), text.c_str(), -1, font, &layout, nullptr, black_),
              c.status);
    RectF box(-1, -1, -1, -1);
    EXPECT_EQ(GdipMeasureString(canvas.graphics(), text.c_str(), static_cast<INT>(c.length), font,
                                &layout, nullptr, &box, nullptr, nullptr),
              c.status);
    // The width starts at -1, so it is positive only if the call succeeded and wrote the box.
    EXPECT_EQ(box.Width > 0.0f, c.status == Ok);
  }
  GdipDeleteFont(font);
}

TEST_F(TextTest, TextFollowsTheWorldTransform) {
  Canvas canvas(80, 80);
  GpFont* font = MakeFont(canvas, 20);
  GpMatrix* matrix = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&matrix), Ok);
  // Appended in this order, the three steps turn the plane about (40, 40), which itself stays put.
  // A point further along the row, (50, 40), goes to (10, 0), then (0, 10), then (40, 50), so the
  // row runs downwards.
  EXPECT_EQ(GdipTranslateMatrix(matrix, -40, -40, MatrixOrderAppend), Ok);
  EXPECT_EQ(GdipRotateMatrix(matrix, 90, MatrixOrderAppend), Ok);
  EXPECT_EQ(GdipTranslateMatrix(matrix, 40, 40, MatrixOrderAppend), Ok);
  ASSERT_EQ(GdipSetWorldTransform(canvas.graphics(), matrix), Ok);
  const RectF layout(40, 40, 0, 0);
  ASSERT_EQ(GdipDrawString(canvas.graphics(), L"00000", -1, font, &layout, centred_, black_), Ok);
  const Canvas::Ink ink = canvas.InkBox();
  EXPECT_GT(ink.Height(), 2 * ink.Width());  // a row of digits turned upright
  EXPECT_NEAR(ink.CentreX(), 40.0, 1.0);
  EXPECT_NEAR(ink.CentreY(), 40.0, 1.0);
  GdipDeleteMatrix(matrix);
  GdipDeleteFont(font);
}

// Laid-out texts are kept between calls: each drawing must still follow its own font, hint and
// transform, and the same call made again must give the same pixels, even after the font it
// was first drawn with is deleted.
TEST_F(TextTest, TextDrawnAgainLooksAsTheFirstTime) {
  struct Case {
    LONG height;
    TextRenderingHint hint;
    float angle;
  };
  // The three middle cases each change one thing from the first: height, hint or angle. The last
  // repeats the first after the others have been drawn.
  const Case cases[] = {{20, TextRenderingHintAntiAlias, 0},
                        {28, TextRenderingHintAntiAlias, 0},
                        {20, TextRenderingHintSingleBitPerPixel, 0},
                        {20, TextRenderingHintAntiAlias, 90},
                        {20, TextRenderingHintAntiAlias, 0}};
  std::vector<std::vector<std::uint32_t>> pictures;
  for (const Case& c : cases) {
    Canvas canvas(60, 40);
    GpFont* font = MakeFont(canvas, c.height);
    GpMatrix* matrix = nullptr;
    ASSERT_EQ(GdipCreateMatrix(&matrix), Ok);
    // Rotation comes before translation, so the text turns about the layout point at the origin
    // and then moves to (30, 20), the middle of the canvas.
    EXPECT_EQ(GdipRotateMatrix(matrix, c.angle, MatrixOrderAppend), Ok);
    EXPECT_EQ(GdipTranslateMatrix(matrix, 30, 20, MatrixOrderAppend), Ok);
    ASSERT_EQ(GdipSetWorldTransform(canvas.graphics(), matrix), Ok);
    ASSERT_EQ(GdipSetTextRenderingHint(canvas.graphics(), c.hint), Ok);
    const RectF layout(0, 0, 0, 0);
    ASSERT_EQ(GdipDrawString(canvas.graphics(), L"27", -1, font, &layout, centred_, black_), Ok);
    GdipDeleteMatrix(matrix);
    // A later font may be allocated at the address freed here, so a kept layout matched by pointer
    // alone could draw at the wrong height.
    GdipDeleteFont(font);
    // The reference is good only within this pass, since the next emplace_back may move the
    // pictures.
    std::vector<std::uint32_t>& pixels = pictures.emplace_back();
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) pixels.push_back(canvas.Pixel(x, y));
    }
  }
  // Stops before the last case, which must equal the first rather than differ from it.
  for (std::size_t i = 1; i + 1 < std::size(cases); ++i) {
    EXPECT_NE(pictures[i], pictures[0]) << "case " << i << " drew like case 0";
  }
  EXPECT_EQ(pictures.back(), pictures.front());
}

}  // namespace
