// Drawings laid on from remembered pictures give exactly the pixels that drawing them directly
// gives. The referee is the same drawing with every way of remembering turned off
// (Testing::Mechanisms), compared over the whole canvas.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "tests/support/canvas.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;
using tgc_test::Canvas;

constexpr int kWidth = 40;
constexpr int kHeight = 24;

// Draws one thing onto a canvas through its graphics.
using Drawing = std::function<void(Canvas&)>;

void FillRoundedBandOn(GpGraphics* graphics, SmoothingMode smoothing, ARGB color1, ARGB color2) {
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  GdipAddPathArc(path, 3.25f, 2.5f, 10, 10, 180, 90);
  GdipAddPathArc(path, 25.25f, 2.5f, 10, 10, 270, 90);
  GdipAddPathArc(path, 25.25f, 11.5f, 10, 10, 0, 90);
  GdipAddPathArc(path, 3.25f, 11.5f, 10, 10, 90, 90);
  GdipClosePathFigure(path);
  const RectF rect(3, 2, 33, 20);
  GpLineGradient* brush = nullptr;
  ASSERT_EQ(GdipCreateLineBrushFromRect(&rect, color1, color2, LinearGradientModeVertical,
                                        WrapModeTile, &brush),
            Ok);
  const REAL factors[] = {0.0f, 1.0f, 0.0f};
  const REAL positions[] = {0.0f, 0.5f, 1.0f};
  GdipSetLineBlend(brush, factors, positions, 3);
  GdipSetSmoothingMode(graphics, smoothing);
  EXPECT_EQ(GdipFillPath(graphics, brush, path), Ok);
  GdipDeleteBrush(brush);
  GdipDeletePath(path);
}

void FillRoundedBand(Canvas& canvas, SmoothingMode smoothing, ARGB color1, ARGB color2) {
  FillRoundedBandOn(canvas.graphics(), smoothing, color1, color2);
}

void DrawDigits(Canvas& canvas, const wchar_t* text, float x, float y, GpGraphics* on = nullptr) {
  LOGFONTW logfont{};
  logfont.lfHeight = 17;
  logfont.lfWeight = 400;
  std::wcsncpy(logfont.lfFaceName, L"Verdana", 31);
  GpFont* font = nullptr;
  ASSERT_EQ(GdipCreateFontFromLogfontW(canvas.hdc(), &logfont, &font), Ok);
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(0xFF4783B5, &brush);
  GpStringFormat* generic = nullptr;
  GdipStringFormatGetGenericTypographic(&generic);
  const RectF at(x, y, 0, 0);
  EXPECT_EQ(
      GdipDrawString(on != nullptr ? on : canvas.graphics(), text, -1, font, &at, generic, brush),
      Ok);
  GdipDeleteBrush(brush);
  GdipDeleteFont(font);
}

void DrawLine(Canvas& canvas, SmoothingMode smoothing, ARGB color, GpGraphics* on = nullptr) {
  GpGraphics* graphics = on != nullptr ? on : canvas.graphics();
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(color, 2.0f, UnitWorld, &pen), Ok);
  GdipSetSmoothingMode(graphics, smoothing);
  EXPECT_EQ(GdipDrawLine(graphics, pen, 17.25f, 3.5f, 17.25f, 20.75f), Ok);
  EXPECT_EQ(GdipDrawLine(graphics, pen, 2.5f, 4.25f, 30.75f, 18.5f), Ok);
  GdipDeletePen(pen);
}

// A background for what is drawn over it, so that partly covered pixels show how they mix.
void Background(Canvas& canvas) {
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(0xFF80C040, &brush);
  GdipSetSmoothingMode(canvas.graphics(), SmoothingModeNone);
  GdipFillRectangle(canvas.graphics(), brush, 0, 0, kWidth, kHeight);
  GdipDeleteBrush(brush);
}

// Pixels that differ, over the whole canvas.
int DifferingPixels(const Canvas& a, const Canvas& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  }
  return differing;
}

// While alive, every drawing goes straight to cairo: the referee.
struct DrawnDirectly : Testing::ScopedMechanisms {
  DrawnDirectly() : ScopedMechanisms(Testing::Mechanisms::AllOff()) {}
};

TEST(Pictures, GiveThePixelsOfDrawingDirectly) {
  const tgc_test::GdiplusSession session;
  struct Case {
    const char* name;
    Drawing draw;
  };
  const Case cases[] = {
      {"antialiased band",
       [](Canvas& c) { FillRoundedBand(c, SmoothingModeHighQuality, 0xFF868686, 0xFFBEBEBE); }},
      {"aliased band",
       [](Canvas& c) { FillRoundedBand(c, SmoothingModeNone, 0xFF3C3C3C, 0xFF828282); }},
      {"translucent band",
       [](Canvas& c) { FillRoundedBand(c, SmoothingModeHighQuality, 0x80FF0000, 0x200000FF); }},
      {"aliased lines", [](Canvas& c) { DrawLine(c, SmoothingModeNone, 0xFF828282); }},
      {"antialiased translucent lines",
       [](Canvas& c) { DrawLine(c, SmoothingModeHighQuality, 0x90204080); }},
      {"digits", [](Canvas& c) { DrawDigits(c, L"012", 2.5f, 3.25f); }},
      {"digits a whole pixel on", [](Canvas& c) { DrawDigits(c, L"012", 3.5f, 4.25f); }},
      {"digits elsewhere within a pixel", [](Canvas& c) { DrawDigits(c, L"012", 2.75f, 3.5f); }},
  };
  for (int scale : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
      Canvas direct(kWidth, kHeight, scale);
      {
        const DrawnDirectly referee;
        Background(direct);
        c.draw(direct);
      }
      // Twice: the first makes the picture, the second only lays it on.
      for (int round = 0; round < 2; ++round) {
        Canvas remembered(kWidth, kHeight, scale);
        Background(remembered);
        c.draw(remembered);
        EXPECT_EQ(DifferingPixels(direct, remembered), 0) << "round " << round;
      }
    }
  }
}

// A bitmap that knows what it holds is copied from a picture; once drawn on otherwise, from
// what it holds now.
TEST(Pictures, ACopyOfABitmapShowsWhatIsOnItNow) {
  const tgc_test::GdiplusSession session;
  Canvas canvas(kWidth, kHeight);
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(30, 20, canvas.graphics(), &bitmap), Ok);
  GpGraphics* onBitmap = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &onBitmap), Ok);
  DrawDigits(canvas, L"42", 1.5f, 0.25f, onBitmap);

  auto copies = [&](const char* when) {
    SCOPED_TRACE(when);
    Canvas direct(kWidth, kHeight);
    {
      const DrawnDirectly referee;
      Background(direct);
      EXPECT_EQ(GdipDrawImageRect(direct.graphics(), bitmap, 2.5f, 1.75f, 30, 20), Ok);
    }
    for (int round = 0; round < 2; ++round) {
      Canvas remembered(kWidth, kHeight);
      Background(remembered);
      EXPECT_EQ(GdipDrawImageRect(remembered.graphics(), bitmap, 2.5f, 1.75f, 30, 20), Ok);
      EXPECT_EQ(DifferingPixels(direct, remembered), 0) << "round " << round;
    }
    return direct.Pixel(20, 18);
  };
  const std::uint32_t before = copies("digits only");
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFFFF0000, 2.0f, UnitWorld, &pen), Ok);
  EXPECT_EQ(GdipDrawLine(onBitmap, pen, 0, 16.0f, 30, 16.0f), Ok);
  const std::uint32_t after = copies("with a line");
  EXPECT_NE(before, after);
  GdipDeletePen(pen);
  GdipDeleteGraphics(onBitmap);
  GdipDisposeImage(bitmap);
}

// Clips of whole pixels, of one box and of two, cut pictures where they cut drawing.
TEST(Pictures, StayWithinAClipOfWholePixels) {
  const tgc_test::GdiplusSession session;
  const Drawing drawings[] = {
      [](Canvas& c) { FillRoundedBand(c, SmoothingModeHighQuality, 0xFF868686, 0xFFBEBEBE); },
      [](Canvas& c) { DrawDigits(c, L"012", 2.5f, 3.25f); },
  };
  struct Box {
    double x, width;
  };
  const std::vector<Box> clips[] = {{{0, 20}}, {{3, 9}, {17, 14}}};
  auto clip = [](Canvas& canvas, const std::vector<Box>& boxes) {
    cairo_t* cairo = canvas.hdc()->cairo;
    for (const Box& box : boxes) cairo_rectangle(cairo, box.x, 0, box.width, kHeight);
    cairo_clip(cairo);
  };
  for (int scale : {1, 2}) {
    for (std::size_t d = 0; d < std::size(drawings); ++d) {
      for (const std::vector<Box>& boxes : clips) {
        SCOPED_TRACE("drawing " + std::to_string(d) + " in " + std::to_string(boxes.size()) +
                     " boxes at scale " + std::to_string(scale));
        Canvas direct(kWidth, kHeight, scale);
        clip(direct, boxes);
        {
          const DrawnDirectly referee;
          Background(direct);
          drawings[d](direct);
        }
        for (int round = 0; round < 2; ++round) {
          Canvas remembered(kWidth, kHeight, scale);
          clip(remembered, boxes);
          Background(remembered);
          drawings[d](remembered);
          EXPECT_EQ(DifferingPixels(direct, remembered), 0) << "round " << round;
        }
      }
    }
  }
}

// A drawing made first on a narrower bitmap, where its picture is cut at the bitmap's edge,
// comes out whole on a wider one.
TEST(Pictures, ADrawingCutByANarrowerTargetFirstComesOutWhole) {
  const tgc_test::GdiplusSession session;
  Canvas canvas(kWidth, kHeight);
  GpBitmap* digits = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(30, 20, canvas.graphics(), &digits), Ok);
  GpGraphics* onDigits = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(digits, &onDigits), Ok);
  DrawDigits(canvas, L"42", 1.5f, 0.25f, onDigits);
  GdipDeleteGraphics(onDigits);
  struct Case {
    const char* name;
    std::function<void(GpGraphics*)> draw;
  };
  const Case cases[] = {
      {"fill",
       [](GpGraphics* g) {
         FillRoundedBandOn(g, SmoothingModeHighQuality, 0xFF868686, 0xFFBEBEBE);
       }},
      {"line", [&](GpGraphics* g) { DrawLine(canvas, SmoothingModeHighQuality, 0xC0204080, g); }},
      {"copy",
       [&](GpGraphics* g) { EXPECT_EQ(GdipDrawImageRect(g, digits, 2.5f, 1.75f, 30, 20), Ok); }},
  };
  // On a bitmap of the canvas's size, after drawing on one 15 pixels wide.
  auto drawn = [&](Canvas& result, const Case& c) {
    for (int width : {15, kWidth}) {
      GpBitmap* bitmap = nullptr;
      ASSERT_EQ(GdipCreateBitmapFromGraphics(width, kHeight, canvas.graphics(), &bitmap), Ok);
      GpGraphics* onBitmap = nullptr;
      ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &onBitmap), Ok);
      c.draw(onBitmap);
      GdipDeleteGraphics(onBitmap);
      if (width == kWidth) result.CopyFrom(bitmap);
      GdipDisposeImage(bitmap);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas direct(kWidth, kHeight);
    {
      const DrawnDirectly referee;
      drawn(direct, c);
    }
    Canvas remembered(kWidth, kHeight);
    drawn(remembered, c);
    EXPECT_GT(direct.InkBox().right, 15);  // the drawing reaches beyond the narrower bitmap
    EXPECT_EQ(DifferingPixels(direct, remembered), 0);
  }
  GdipDisposeImage(digits);
}

// Pictures laid on a bitmap reach its pixels before anything reads them: a copy of it from a
// picture and one drawn directly show the same digits, whichever comes first.
TEST(Pictures, EveryCopyOfABitmapShowsThePicturesLaidOnIt) {
  const tgc_test::GdiplusSession session;
  Canvas background(kWidth, kHeight);
  Background(background);
  for (bool pictureFirst : {true, false}) {
    SCOPED_TRACE(pictureFirst ? "picture first" : "direct first");
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromGraphics(30, 20, background.graphics(), &bitmap), Ok);
    GpGraphics* onBitmap = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &onBitmap), Ok);
    // Elsewhere within a pixel than any other test's digits: a picture of its own.
    DrawDigits(background, pictureFirst ? L"73" : L"37", 1.625f, 0.375f, onBitmap);
    Canvas remembered(kWidth, kHeight);
    Canvas direct(kWidth, kHeight);
    Canvas* order[] = {&remembered, &direct};
    if (!pictureFirst) std::swap(order[0], order[1]);
    for (Canvas* canvas : order) {
      std::optional<DrawnDirectly> referee;
      if (canvas == &direct) referee.emplace();
      Background(*canvas);
      EXPECT_EQ(GdipDrawImageRect(canvas->graphics(), bitmap, 2.5f, 1.75f, 30, 20), Ok);
    }
    EXPECT_EQ(DifferingPixels(direct, remembered), 0);
    EXPECT_GT(DifferingPixels(background, remembered), 20);
    GdipDeleteGraphics(onBitmap);
    GdipDisposeImage(bitmap);
  }
}

// A bitmap owing several pictures when something else draws on it lays them on at once; the
// next bitmap owing the same ones takes what they made as one picture.
TEST(Pictures, ABitmapOwingSeveralPicturesShowsThemAllBeforeOtherDrawing) {
  const tgc_test::GdiplusSession session;
  Canvas direct(kWidth, kHeight);
  {
    const DrawnDirectly referee;
    FillRoundedBand(direct, SmoothingModeHighQuality, 0xFF868686, 0xFFBEBEBE);
    DrawDigits(direct, L"58", 4.5f, 2.25f);
  }
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromGraphics(kWidth, kHeight, direct.graphics(), &bitmap), Ok);
    GpGraphics* onBitmap = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &onBitmap), Ok);
    FillRoundedBandOn(onBitmap, SmoothingModeHighQuality, 0xFF868686, 0xFFBEBEBE);
    DrawDigits(direct, L"58", 4.5f, 2.25f, onBitmap);
    // Whoever borrows the device context may draw anything: what is owed is laid on first.
    HDC dc = nullptr;
    ASSERT_EQ(GdipGetDC(onBitmap, &dc), Ok);
    ASSERT_EQ(GdipReleaseDC(onBitmap, dc), Ok);
    Canvas copy(kWidth, kHeight);
    EXPECT_EQ(GdipDrawImageRect(copy.graphics(), bitmap, 0, 0, kWidth, kHeight), Ok);
    EXPECT_EQ(DifferingPixels(direct, copy), 0);
    GdipDeleteGraphics(onBitmap);
    GdipDisposeImage(bitmap);
  }
}

// A bitmap lends its device context to whoever makes a font on it without drawing anything:
// what it holds stays known through such loans, and a loan that draws makes its copies show
// that drawing, in its place among the pictures laid before and after it.
TEST(Pictures, ABitmapKnowsWhatItHoldsUntilItsDeviceContextDraws) {
  const tgc_test::GdiplusSession session;
  struct Loans {
    const char* name;
    bool firstDraws, secondDraws;
  };
  // The loans that draw nothing come first, so that their pictures are there to be wrongly
  // taken by the others.
  const Loans cases[] = {{"nothing drawn", false, false},
                         {"first loan draws", true, false},
                         {"second loan draws", false, true},
                         {"both draw", true, true}};
  auto paintThrough = [](cairo_t* cairo, double x) {
    cairo_save(cairo);
    cairo_set_source_rgba(cairo, 0.9, 0.1, 0.2, 0.75);
    cairo_rectangle(cairo, x, 3, 9, 15);
    cairo_fill(cairo);
    cairo_restore(cairo);
  };
  for (const Loans& loans : cases) {
    SCOPED_TRACE(loans.name);
    Canvas direct(kWidth, kHeight);
    {
      const DrawnDirectly referee;
      FillRoundedBand(direct, SmoothingModeHighQuality, 0xFF868686, 0xFFBEBEBE);
      if (loans.firstDraws) paintThrough(direct.hdc()->cairo, 6);
      DrawDigits(direct, L"41", 5.25f, 2.5f);
      if (loans.secondDraws) paintThrough(direct.hdc()->cairo, 21);
    }
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      GpBitmap* bitmap = nullptr;
      ASSERT_EQ(GdipCreateBitmapFromGraphics(kWidth, kHeight, direct.graphics(), &bitmap), Ok);
      GpGraphics* onBitmap = nullptr;
      ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &onBitmap), Ok);
      FillRoundedBandOn(onBitmap, SmoothingModeHighQuality, 0xFF868686, 0xFFBEBEBE);
      auto lend = [&](bool draws, double x) {
        HDC dc = nullptr;
        ASSERT_EQ(GdipGetDC(onBitmap, &dc), Ok);
        if (draws) paintThrough(dc->Drawing(), x);
        ASSERT_EQ(GdipReleaseDC(onBitmap, dc), Ok);
      };
      lend(loans.firstDraws, 6);
      lend(false, 0);
      DrawDigits(direct, L"41", 5.25f, 2.5f, onBitmap);
      lend(loans.secondDraws, 21);
      Canvas copy(kWidth, kHeight);
      EXPECT_EQ(GdipDrawImageRect(copy.graphics(), bitmap, 0, 0, kWidth, kHeight), Ok);
      EXPECT_EQ(DifferingPixels(direct, copy), 0);
      GdipDeleteGraphics(onBitmap);
      GdipDisposeImage(bitmap);
    }
  }
}

// An opaque fill over a whole bitmap drawn on otherwise gives it a known content again (a back
// buffer on every step): its copies show the fill and what is laid over it, and nothing older.
TEST(Pictures, AnOpaqueFillOverAWholeBitmapReplacesWhatItHeld) {
  const tgc_test::GdiplusSession session;
  Canvas canvas(kWidth, kHeight);
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(kWidth, kHeight, canvas.graphics(), &bitmap), Ok);
  GpGraphics* onBitmap = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &onBitmap), Ok);
  HDC dc = nullptr;
  ASSERT_EQ(GdipGetDC(onBitmap, &dc), Ok);
  cairo_t* drawing = dc->Drawing();
  cairo_set_source_rgb(drawing, 1.0, 0.0, 0.0);
  cairo_paint(drawing);
  ASSERT_EQ(GdipReleaseDC(onBitmap, dc), Ok);
  GpSolidFill* blue = nullptr;
  GdipCreateSolidFill(0xFF0000FF, &blue);
  EXPECT_EQ(GdipFillRectangle(onBitmap, blue, 0, 0, kWidth, kHeight), Ok);
  DrawDigits(canvas, L"6", 2.375f, 1.125f, onBitmap);

  Canvas direct(kWidth, kHeight);
  {
    const DrawnDirectly referee;
    EXPECT_EQ(GdipFillRectangle(direct.graphics(), blue, 0, 0, kWidth, kHeight), Ok);
    DrawDigits(direct, L"6", 2.375f, 1.125f);
  }
  for (int round = 0; round < 2; ++round) {
    Canvas copy(kWidth, kHeight);
    EXPECT_EQ(GdipDrawImageRect(copy.graphics(), bitmap, 0, 0, kWidth, kHeight), Ok);
    EXPECT_EQ(DifferingPixels(direct, copy), 0) << "round " << round;
  }
  EXPECT_EQ(direct.Pixel(kWidth - 4, kHeight - 2), 0xFF0000FFu);
  GdipDeleteBrush(blue);
  GdipDeleteGraphics(onBitmap);
  GdipDisposeImage(bitmap);
}

// A bitmap known to be opaque, copied over what lies under it, gives the pixels of copying it
// directly wherever it lands, under clips of whole and of part pixels, at either scale; one
// given translucent pixels again (a fill put in their place through a context whose operator
// was set to SOURCE) lets what lies under them show.
TEST(Pictures, AnOpaqueBitmapCopiedOverAnythingGivesThePixelsOfCopyingItDirectly) {
  const tgc_test::GdiplusSession session;
  struct Case {
    const char* name;
    float x, y;
    std::optional<double> clipLeft;  // of a clip from there to the right edge
    bool translucent;
  };
  const Case cases[] = {
      {"in place", 0.0f, 0.0f, std::nullopt, false},
      {"moved by parts of a pixel", 2.5f, -1.25f, std::nullopt, false},
      {"clipped at a whole pixel", -3.75f, 0.5f, 6.0, false},
      {"clipped within a pixel", 1.25f, 0.0f, 7.5, false},
      {"given translucent pixels", 1.5f, 0.25f, std::nullopt, true},
  };
  auto copy = [](Canvas& window, const Case& c) {
    Background(window);
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromGraphics(kWidth, kHeight, window.graphics(), &bitmap), Ok);
    GpGraphics* onBitmap = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &onBitmap), Ok);
    GpSolidFill* blue = nullptr;
    GdipCreateSolidFill(0xFF2040C0, &blue);
    EXPECT_EQ(GdipFillRectangle(onBitmap, blue, 0, 0, kWidth, kHeight), Ok);
    FillRoundedBandOn(onBitmap, SmoothingModeHighQuality, 0x80FF0000, 0x200000FF);
    DrawDigits(window, L"47", 3.25f, 2.5f, onBitmap);
    if (c.translucent) {
      HDC dc = nullptr;
      ASSERT_EQ(GdipGetDC(onBitmap, &dc), Ok);
      cairo_set_operator(dc->cairo, CAIRO_OPERATOR_SOURCE);
      ASSERT_EQ(GdipReleaseDC(onBitmap, dc), Ok);
      GpSolidFill* red = nullptr;
      GdipCreateSolidFill(0x60FF0000, &red);
      EXPECT_EQ(GdipFillRectangle(onBitmap, red, 20, 4, 12, 10), Ok);
      GdipDeleteBrush(red);
    }
    GdipDeleteBrush(blue);
    GdipDeleteGraphics(onBitmap);
    if (c.clipLeft) {
      cairo_t* cairo = window.hdc()->cairo;
      cairo_rectangle(cairo, *c.clipLeft, 0, kWidth, kHeight);
      cairo_clip(cairo);
    }
    EXPECT_EQ(GdipDrawImageRect(window.graphics(), bitmap, c.x, c.y, kWidth, kHeight), Ok);
    GdipDisposeImage(bitmap);
  };
  for (int scale : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
      Canvas direct(kWidth, kHeight, scale);
      {
        const DrawnDirectly referee;
        copy(direct, c);
      }
      Canvas remembered(kWidth, kHeight, scale);
      copy(remembered, c);
      EXPECT_EQ(DifferingPixels(direct, remembered), 0);
      // Under the translucent fill, the background shows through as green.
      const int green = tgc_test::Green(remembered.Pixel(26 * scale, 8 * scale));
      if (c.translucent) {
        EXPECT_GT(green, 0x60);
      } else {
        EXPECT_LT(green, 0x60);
      }
    }
  }
}

// A back buffer drawn again from an opaque background on every step lays again only where the
// new drawing differs from the last; every copy shows exactly the new drawing: digits changed
// under a line and over a translucent band, gone, added, and nothing changed at all.
TEST(Pictures, ABitmapDrawnAgainShowsEachNewDrawingExactly) {
  const tgc_test::GdiplusSession session;
  struct Digits {
    const wchar_t* text;
    float x, y;
  };
  struct Step {
    const char* name;
    std::vector<Digits> digits;
  };
  const Step steps[] = {
      {"first", {{L"58", 4.5f, 2.25f}}},
      {"one digit changed", {{L"59", 4.5f, 2.25f}}},
      {"digits moved", {{L"59", 18.5f, 4.25f}}},
      {"digits gone", {}},
      {"two strings", {{L"12", 3.25f, 1.5f}, {L"34", 16.75f, 2.5f}}},
      {"nothing changed", {{L"12", 3.25f, 1.5f}, {L"34", 16.75f, 2.5f}}},
      {"the second string changed", {{L"12", 3.25f, 1.5f}, {L"35", 16.75f, 2.5f}}},
  };
  GpSolidFill* blue = nullptr;
  GdipCreateSolidFill(0xFF2040C0, &blue);
  GpPen* pen = nullptr;
  GdipCreatePen1(0xC0E0E020, 1.5f, UnitWorld, &pen);
  auto draw = [&](Canvas& canvas, GpGraphics* on, const Step& step) {
    GdipSetSmoothingMode(on, SmoothingModeNone);
    EXPECT_EQ(GdipFillRectangle(on, blue, 0, 0, kWidth, kHeight), Ok);
    FillRoundedBandOn(on, SmoothingModeHighQuality, 0x80FF0000, 0x200000FF);
    DrawLine(canvas, SmoothingModeHighQuality, 0x90204080, on);
    for (const Digits& digits : step.digits) {
      DrawDigits(canvas, digits.text, digits.x, digits.y, on);
    }
    // Across the first place of the digits, laid after them.
    EXPECT_EQ(GdipDrawLine(on, pen, 10.25f, 1.5f, 10.25f, 21.5f), Ok);
  };
  Canvas host(kWidth, kHeight);
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(kWidth, kHeight, host.graphics(), &bitmap), Ok);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Canvas direct(kWidth, kHeight);
    {
      const DrawnDirectly referee;
      draw(direct, direct.graphics(), step);
    }
    GpGraphics* onBitmap = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &onBitmap), Ok);
    draw(host, onBitmap, step);
    GdipDeleteGraphics(onBitmap);
    Canvas copy(kWidth, kHeight);
    EXPECT_EQ(GdipDrawImageRect(copy.graphics(), bitmap, 0, 0, kWidth, kHeight), Ok);
    EXPECT_EQ(DifferingPixels(direct, copy), 0);
  }
  GdipDisposeImage(bitmap);
  GdipDeletePen(pen);
  GdipDeleteBrush(blue);
}

// More drawings than pictures are kept: the least recently used go, and drawing them again
// still gives their pixels.
TEST(Pictures, DrawingsBeyondTheBoundAreDrawnAgainRightly) {
  const tgc_test::GdiplusSession session;
  auto fills = [](Canvas& canvas) {
    GdipSetSmoothingMode(canvas.graphics(), SmoothingModeNone);
    for (int i = 0; i < 1500; ++i) {
      GpSolidFill* brush = nullptr;
      GdipCreateSolidFill(0xFF000000u | static_cast<ARGB>(i * 2654435761u >> 8), &brush);
      EXPECT_EQ(GdipFillRectangle(canvas.graphics(), brush, static_cast<REAL>(i % 39),
                                  static_cast<REAL>(i / 39 % kHeight), 1, 1),
                Ok);
      GdipDeleteBrush(brush);
    }
  };
  Canvas direct(kWidth, kHeight);
  {
    const DrawnDirectly referee;
    fills(direct);
  }
  for (int round = 0; round < 2; ++round) {
    Canvas remembered(kWidth, kHeight);
    fills(remembered);
    EXPECT_EQ(DifferingPixels(direct, remembered), 0) << "round " << round;
  }
}

// Partly covered pixels over every grey level take the level drawing gives, to the last step:
// cairo fills with an opaque colour by its own rounding, and with a translucent one otherwise
// on an image it knows to be transparent (as a new picture is) than on one holding pixels.
TEST(Pictures, PartlyCoveredPixelsOverEveryLevelComeOutAsDrawn) {
  const tgc_test::GdiplusSession session;
  struct Case {
    const char* name;
    ARGB alpha;
    bool line;
  };
  const Case cases[] = {
      {"opaque fill", 0xFF, false},
      {"opaque line", 0xFF, true},
      {"translucent fill", 0x25, false},
      {"translucent line", 0x25, true},
  };
  // Each pixel of the canvas at another grey level, written as a caller's own drawing would.
  auto greys = [](Canvas& canvas) {
    cairo_surface_t* surface = canvas.surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < kHeight; ++y) {
      auto* row =
          reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface));
      for (int x = 0; x < kWidth; ++x) row[x] = 0xFF000000u | 0x010101u * ((x + kWidth * y) % 256);
    }
    cairo_surface_mark_dirty(surface);
  };
  // Sixteen upright bars or lines 1.5 wide, each a sixteenth of a pixel further into its pixel.
  auto bars = [](Canvas& canvas, ARGB color, bool line) {
    GdipSetSmoothingMode(canvas.graphics(), SmoothingModeAntiAlias);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(color, &brush);
    GpPen* pen = nullptr;
    GdipCreatePen1(color, 1.5f, UnitWorld, &pen);
    for (int i = 0; i < 16; ++i) {
      const REAL x = 1.0f + 2.4f * i + i / 16.0f;
      if (line) {
        EXPECT_EQ(GdipDrawLine(canvas.graphics(), pen, x, 0.5f, x, kHeight - 0.5f), Ok);
      } else {
        EXPECT_EQ(
            GdipFillRectangle(canvas.graphics(), brush, x - 0.75f, 0.5f, 1.5f, kHeight - 1.0f), Ok);
      }
    }
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
  };
  for (const Case& c : cases) {
    // The rounding shows in a few pixels of a few thousand: several colours each.
    for (ARGB level = 0x10; level < 0x100; level += 0x1C) {
      const ARGB color = c.alpha << 24 | 0x010101u * level;
      SCOPED_TRACE(testing::Message() << c.name << " " << std::hex << color);
      Canvas direct(kWidth, kHeight);
      greys(direct);
      {
        const DrawnDirectly referee;
        bars(direct, color, c.line);
      }
      for (int round = 0; round < 2; ++round) {
        Canvas remembered(kWidth, kHeight);
        greys(remembered);
        bars(remembered, color, c.line);
        EXPECT_EQ(DifferingPixels(direct, remembered), 0) << "round " << round;
      }
    }
  }
}

TEST(Pictures, AFillWhoseColoursChangedIsDrawnInItsNewColours) {
  const tgc_test::GdiplusSession session;
  Canvas first(kWidth, kHeight);
  FillRoundedBand(first, SmoothingModeHighQuality, 0xFFFF0000, 0xFF00FF00);
  Canvas swapped(kWidth, kHeight);
  FillRoundedBand(swapped, SmoothingModeHighQuality, 0xFF00FF00, 0xFFFF0000);
  // The middle of the band is nearly color2.
  EXPECT_GT(tgc_test::Green(first.Pixel(20, 12)), 240);
  EXPECT_LT(tgc_test::Red(first.Pixel(20, 12)), 16);
  EXPECT_GT(tgc_test::Red(swapped.Pixel(20, 12)), 240);
  EXPECT_LT(tgc_test::Green(swapped.Pixel(20, 12)), 16);
}

// A back buffer painted step after step as a counter paints its face: an opaque background, a
// translucent band and a line, a wheel strip (a bitmap of digits, made anew every third step)
// copied at its rolling place, digits, and a line across them; every other step something is
// also drawn through the buffer's device context; then the buffer is copied onto the window.
void PaintStep(Canvas& window, GpBitmap* buffer, int step) {
  GpBitmap* strip = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(12, 40, window.graphics(), &strip), Ok);
  GpGraphics* onStrip = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(strip, &onStrip), Ok);
  const wchar_t* digits[] = {L"0", L"1", L"2", L"3"};
  for (int i = 0; i < 2; ++i) {
    DrawDigits(window, digits[(step / 3 + i) % 4], 1.5f, 0.25f + 20.0f * i, onStrip);
  }
  GdipDeleteGraphics(onStrip);

  GpGraphics* onBuffer = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(buffer, &onBuffer), Ok);
  GpSolidFill* blue = nullptr;
  GdipCreateSolidFill(0xFF2040C0, &blue);
  GdipSetSmoothingMode(onBuffer, SmoothingModeNone);
  EXPECT_EQ(GdipFillRectangle(onBuffer, blue, 0, 0, kWidth, kHeight), Ok);
  GdipDeleteBrush(blue);
  FillRoundedBandOn(onBuffer, SmoothingModeHighQuality, 0x80FF0000, 0x200000FF);
  DrawLine(window, SmoothingModeHighQuality, 0x90204080, onBuffer);
  EXPECT_EQ(
      GdipDrawImageRectRect(onBuffer, strip, 4, 2, 12, 20, 0, static_cast<REAL>(step * 7 % 20), 12,
                            20, UnitPixel, nullptr, nullptr, nullptr),
      Ok);
  DrawDigits(window, step % 2 == 0 ? L"58" : L"59", 18.5f, 2.25f, onBuffer);
  if (step % 2 == 1) {
    HDC dc = nullptr;
    ASSERT_EQ(GdipGetDC(onBuffer, &dc), Ok);
    cairo_t* drawing = dc->Drawing();
    cairo_set_source_rgba(drawing, 0.9, 0.1, 0.2, 0.75);
    cairo_rectangle(drawing, 30, 3, 6, 15);
    cairo_fill(drawing);
    ASSERT_EQ(GdipReleaseDC(onBuffer, dc), Ok);
  }
  GpPen* pen = nullptr;
  GdipCreatePen1(0xC0E0E020, 1.5f, UnitWorld, &pen);
  EXPECT_EQ(GdipDrawLine(onBuffer, pen, 10.25f, 1.5f, 10.25f, 21.5f), Ok);
  GdipDeletePen(pen);
  GdipDeleteGraphics(onBuffer);
  EXPECT_EQ(GdipDrawImageRect(window.graphics(), buffer, 0, 0, kWidth, kHeight), Ok);
  GdipDisposeImage(strip);
}

// Each way of remembering off alone, and each bound narrowed until it bites, still gives the
// pixels of drawing directly, step after step.
TEST(Pictures, EachMechanismOffAndEachBoundNarrowedGiveThePixelsOfDrawingDirectly) {
  const tgc_test::GdiplusSession session;
  using Testing::Mechanisms;
  struct Case {
    const char* name;
    void (*set)(Mechanisms&);
  };
  const Case cases[] = {
      {"everything on", [](Mechanisms&) {}},
      {"memo off", [](Mechanisms& m) { m.memo = false; }},
      {"deferral off", [](Mechanisms& m) { m.deferral = false; }},
      {"damage off", [](Mechanisms& m) { m.damage = false; }},
      {"layers off", [](Mechanisms& m) { m.layers = false; }},
      {"three pictures", [](Mechanisms& m) { m.bounds.pictures = 3; }},
      {"pictures of 4 KB in all", [](Mechanisms& m) { m.bounds.pictureBytes = 4096; }},
      {"no picture over 1 KB", [](Mechanisms& m) { m.bounds.largestPicture = 1024; }},
      {"2 KB owed", [](Mechanisms& m) { m.bounds.owedBytes = 2048; }},
      {"one picture laid in mind", [](Mechanisms& m) { m.bounds.laid = 1; }},
      {"content of two pictures", [](Mechanisms& m) { m.bounds.contentSteps = 2; }},
      {"one layout and one font",
       [](Mechanisms& m) {
         m.bounds.layouts = 1;
         m.bounds.fontRatios = 1;
       }},
      {"a pool of one", [](Mechanisms& m) { m.bounds.pooled = 1; }},
      {"no surface pooled", [](Mechanisms& m) { m.bounds.largestPooled = 0; }},
  };
  constexpr int kSteps = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mechanisms mechanisms;
    c.set(mechanisms);
    Canvas direct(kWidth, kHeight);
    Canvas remembered(kWidth, kHeight);
    GpBitmap* directBuffer = nullptr;
    GpBitmap* rememberedBuffer = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromGraphics(kWidth, kHeight, direct.graphics(), &directBuffer), Ok);
    ASSERT_EQ(
        GdipCreateBitmapFromGraphics(kWidth, kHeight, remembered.graphics(), &rememberedBuffer),
        Ok);
    for (int step = 0; step < kSteps; ++step) {
      SCOPED_TRACE(step);
      {
        const DrawnDirectly referee;
        PaintStep(direct, directBuffer, step);
      }
      const Testing::ScopedMechanisms scoped(mechanisms);
      PaintStep(remembered, rememberedBuffer, step);
      const Testing::Remembered now = Testing::RememberedNow();
      EXPECT_LE(now.pictures, mechanisms.bounds.pictures);
      EXPECT_LE(now.layouts, mechanisms.bounds.layouts);
      EXPECT_LE(now.pooled, mechanisms.bounds.pooled);
      EXPECT_EQ(DifferingPixels(direct, remembered), 0);
    }
    GdipDisposeImage(directBuffer);
    GdipDisposeImage(rememberedBuffer);
  }
}

}  // namespace
