// The number as people write it: the face's cells and the text a screen reader gets, for values,
// options and locales side by side, and how a wheel comes out of and goes back into blank.
#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "counter/counter_face.h"
#include "counter/face_layout.h"
#include "counter/number_format.h"
#include "counter/wheel_animation.h"
#include "tests/counter/face_image.h"
#include "tests/support/gdiplus_session.h"
#include "tests/support/reference_image.h"

namespace {

using counter_test::FaceImage;

// The calling thread in the named locale, from the locales the build made (TGC_LOCALE_DIR), for
// the life of the object.
class ThreadLocale {
 public:
  explicit ThreadLocale(const char* name) {
    setenv("LOCPATH", TGC_LOCALE_DIR, 1);
    locale_ = newlocale(LC_ALL_MASK, name, nullptr);
    EXPECT_NE(locale_, nullptr) << name;
    if (locale_ != nullptr) saved_ = uselocale(locale_);
  }
  ~ThreadLocale() {
    if (locale_ == nullptr) return;
    uselocale(saved_);
    freelocale(locale_);
  }
  ThreadLocale(const ThreadLocale&) = delete;
  ThreadLocale& operator=(const ThreadLocale&) = delete;

 private:
  locale_t locale_ = nullptr;
  locale_t saved_ = nullptr;
};

// What the face shows at rest, cell by cell from the left, joined by "|": the sign, the prefix,
// each wheel's digit, each separator and mark, the suffix; "_" for a cell that shows blank.
std::string Cells(CounterState& state, FaceImage& image) {
  const Gdiplus::RectF face(0.0f, 0.0f, 420.0f, 52.0f);
  const CounterFacePainter painter(face, state, image.context());
  const FaceLayout layout = ComputeFaceLayout(face, state);
  std::vector<std::pair<float, std::string>> cells;
  const BaseLook base = LookOfBase(state);
  for (const FaceCell& cell : layout.cells) {
    std::string text = cell.text;
    if (cell.kind == FaceCellKind::kSign) {
      text = base.sign == SignShown::kMinus  ? kMinusSign
             : base.sign == SignShown::kPlus ? kPlusSign
                                             : "_";
    }
    if (cell.kind == FaceCellKind::kGroupSeparator && cell.afterWheel < base.hiddenSeparators) {
      text = "_";
    }
    cells.emplace_back(cell.rect.X, text);
  }
  const std::vector<WheelLook> looks = LookOfWheels(state);
  for (std::size_t i = 0; i < painter.WheelCount(); ++i) {
    const WheelLook& look = looks[i];
    const int digit = static_cast<int>(look.position);
    cells.emplace_back(painter.Window(i).X,
                       look.blankZero && digit == 0 ? "_" : std::string(1, '0' + digit));
  }
  std::sort(cells.begin(), cells.end());
  std::string joined;
  for (const auto& [x, text] : cells) joined += (joined.empty() ? "" : "|") + text;
  return joined;
}

TEST(NumberFormatTest, ValuesOptionsAndLocalesGiveTheirCellsAndText) {
  const char* const kLocale = "";  // the locale's mark
  struct Case {
    double value;
    std::int32_t digits, decimals;
    FormatRequest request;
    const char* locale;
    const char* cells;
    const char* spoken;
    bool overflows;
  };
  const FormatRequest full{SignMode::kNegative, kLocale, Grouping::kLocale, "", "", true};
  const Case cases[] = {
      // Every option off: the wheels alone, a minus taking a wheel's place as it always has.
      {-1234.5, 7, 2, {}, "en_US.UTF-8", "0|1|2|3|4|5|0", "1234.50", false},
      {12356.89, 6, 1, {}, "de_DE.UTF-8", "1|2|3|5|6|9", "12356,9", false},
      {-1234.5, 7, 2, full, "en_US.UTF-8", "−|_|1|,|2|3|4|.|5|0", "−1,234.50", false},
      {-1234.5, 7, 2, full, "de_DE.UTF-8", "−|_|1|.|2|3|4|,|5|0", "−1.234,50", false},
      {-1234.5, 7, 2, full, "fr_FR.UTF-8", "−|_|1|\u202F|2|3|4|,|5|0", "−1\u202F234,50", false},
      // No group separator in C: a thin gap on the face, nothing in the text.
      {-1234.5, 7, 2, full, "C.UTF-8", "−|_|1|\u2009|2|3|4|.|5|0", "−1234.50", false},
      {0.5,
       7,
       2,
       {SignMode::kAlways, ".", Grouping::kGap, "$", " km", true},
       "C.UTF-8",
       "+|$|_|_|_|_|_|0|.|5|0| km",
       "+$0.50 km",
       false},
      // A minus only where the wheels show a digit.
      {-0.001,
       3,
       1,
       {SignMode::kNegative, ",", Grouping::kNone, "", "", false},
       "C.UTF-8",
       "_|0|0|,|0",
       "0,0",
       false},
      {-42,
       4,
       0,
       {SignMode::kAlways, kLocale, Grouping::kNone, "", "%", true},
       "en_US.UTF-8",
       "−|_|_|4|2|%",
       "−42%",
       false},
      {1000000,
       7,
       0,
       {SignMode::kHidden, nullptr, Grouping::kLocale, "", "", true},
       "en_US.UTF-8",
       "1|,|0|0|0|,|0|0|0",
       "1,000,000",
       false},
      // Blank wheels hide the separators between them.
      {5,
       7,
       0,
       {SignMode::kHidden, nullptr, Grouping::kLocale, "", "", true},
       "en_US.UTF-8",
       "_|_|_|_|_|_|_|_|5",
       "5",
       false},
      // Beyond the wheels: their lowest places, with the sign and marks as ever.
      {-123456.7, 7, 2, full, "en_US.UTF-8", "−|2|3|,|4|5|6|.|7|0", "−23,456.70", true},
      {-5, 3, 0, {}, "C.UTF-8", "0|0|5", "5", false},
      {-500, 3, 0, {}, "C.UTF-8", "5|0|0", "500", true},
      {-500,
       3,
       0,
       {SignMode::kNegative, nullptr, Grouping::kNone, "", "", false},
       "C.UTF-8",
       "−|5|0|0",
       "−500",
       false},
  };
  tgc_test::GdiplusSession session;
  FaceImage image(420, 52);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " in " << c.locale << ": " << c.cells);
    const ThreadLocale locale(c.locale);
    CounterState state;
    state.style = 0;
    state.digitCount = c.digits;
    state.decimalCount = c.decimals;
    state.format = ResolveFormat(c.request, CurrentLocaleMarks());
    state.BuildWheels();
    state.value = c.value;
    const std::vector<std::int32_t> targets = ComputeTargets(state);
    for (std::size_t i = 0; i < targets.size(); ++i) state.wheels[i]->position = targets[i];
    EXPECT_EQ(Cells(state, image), c.cells);
    EXPECT_EQ(SpokenText(state, CurrentLocaleMarks()), c.spoken);
    EXPECT_EQ(ValueOverflows(state), c.overflows);
  }
}

// A digit rolls up into a blank wheel: the blank leaves at the top with no 0 drawn, while the
// wheel right of it shows its 0 as soon as the wheel to its left moves.
TEST(NumberFormatTest, ADigitRollsIntoABlankWheel) {
  tgc_test::GdiplusSession session;
  FaceImage image(324, 52);
  CounterState state;
  state.style = 0;
  state.digitCount = 4;
  state.decimalCount = 0;
  state.format.blankLeadingZeros = true;
  state.BuildWheels();
  counter_test::SetWheels(state, {0, 0.5, 0, 7});
  const CounterFacePainter painter(Gdiplus::RectF(0, 0, 324, 52), state, image.context());
  const std::vector<WheelLook> looks = LookOfWheels(state);
  EXPECT_TRUE(looks[0].blankZero);
  EXPECT_TRUE(looks[1].blankZero);
  EXPECT_FALSE(looks[2].blankZero);
  EXPECT_FALSE(looks[3].blankZero);

  // Half-way from blank to 1: ink in the lower half of the window (the 1 coming up), none in
  // the upper half (where a 0 would leave).
  painter.DrawWheel(1, image.context());
  const Gdiplus::RectF& window = painter.Window(1);
  auto inkIn = [&](float top, float bottom) {
    int ink = 0;
    for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
      for (int x = static_cast<int>(window.X); x < static_cast<int>(window.X + window.Width); ++x) {
        const tgc_test::Rgb c = image.At(x, y);
        if (image.Pixel(x, y) >> 24 > 128 && c.r < 90 && c.g < 90 && c.b < 90) ++ink;
      }
    }
    return ink;
  };
  const float middle = window.Y + window.Height * 0.5f;
  EXPECT_EQ(inkIn(window.Y, middle - 1), 0);
  EXPECT_GT(inkIn(middle + 1, window.Y + window.Height), 0);
}

}  // namespace

// Each style with every cell, against pictures made with the render tool in en_US.UTF-8, e.g.:
//   LOCPATH=build/tests/counter/locale LC_ALL=en_US.UTF-8
//   FONTCONFIG_FILE=tests/support/fonts.conf build/tools/render_face --style 0 --digits 7
//     --decimals 2 --size 420x52 --value -1234.5 --sign negative --decimal-mark locale
//     --grouping locale --blank-zeros --prefix '$' --suffix ' km'
//     tests/counter/reference/style0-formatted.png
TEST(NumberFormatTest, FormattedFacesMatchTheirReferencePictures) {
  tgc_test::GdiplusSession session;
  for (std::int32_t style : {0, 1, 2}) {
    SCOPED_TRACE(style);
    FaceImage image(420, 52);
    CounterState state;
    state.style = style;
    state.digitCount = 7;
    state.decimalCount = 2;
    state.format = {SignMode::kNegative, ".", ",", "$", " km", true};
    state.BuildWheels();
    state.value = -1234.5;
    const std::vector<std::int32_t> targets = ComputeTargets(state);
    for (std::size_t i = 0; i < targets.size(); ++i) state.wheels[i]->position = targets[i];
    image.Draw(state);
    tgc_test::ExpectMatchesReference(image, TGC_REFERENCE_DIR,
                                     "style" + std::to_string(style) + "-formatted");
  }
}

// The one-call painter, compiled as C beside X11's headers, paints what the face painter paints
// for the same options.
extern "C" int PaintBesideX11(cairo_t* cr, int style);

TEST(NumberFormatTest, OneCallPainterBesideX11PaintsTheFace) {
  for (std::int32_t style : {0, 1, 2}) {
    SCOPED_TRACE(style);
    const tgc_test::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 420, 52),
                                       cairo_surface_destroy);
    {
      const tgc_test::CairoPtr cairo(cairo_create(surface.get()), cairo_destroy);
      ASSERT_EQ(PaintBesideX11(cairo.get(), style), 1);
    }
    cairo_surface_flush(surface.get());
    tgc_test::GdiplusSession session;
    FaceImage image(420, 52);
    CounterState state;
    state.style = style;
    state.digitCount = 7;
    state.decimalCount = 2;
    state.format = {SignMode::kNegative, ".", "\u2009", "$", "", true};
    state.BuildWheels();
    state.value = -1234.5;
    const std::vector<std::int32_t> targets = ComputeTargets(state);
    for (std::size_t i = 0; i < targets.size(); ++i) state.wheels[i]->position = targets[i];
    image.Draw(state);
    cairo_surface_flush(image.surface());
    const int stride = cairo_image_surface_get_stride(surface.get());
    ASSERT_EQ(stride, cairo_image_surface_get_stride(image.surface()));
    EXPECT_TRUE(std::equal(cairo_image_surface_get_data(surface.get()),
                           cairo_image_surface_get_data(surface.get()) + stride * 52,
                           cairo_image_surface_get_data(image.surface())));
  }
  // Options out of range paint nothing.
  const tgc_test::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8),
                                     cairo_surface_destroy);
  const tgc_test::CairoPtr cairo(cairo_create(surface.get()), cairo_destroy);
  EXPECT_EQ(PaintBesideX11(cairo.get(), -1), 0);
}
