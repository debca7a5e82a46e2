// What single calls of the graphics functions cost on the largest input they take, next to a
// small one of the same kind: text of tabs and spaces on one line, text wrapped in a narrow
// column (mixed scripts, and letters one to a line), and a path of self-crossing lines in a
// small square. The argument is the length of the text or the number of path segments; at the
// limits beyond which the calls refuse with ValueOverflow (gdiplus_flat.h) it reads the longest
// time one call can take, and beyond them the counter `refused` reads 1.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cwchar>
#include <memory>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/device_context.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// A 64 x 64 picture with a drawing context on it, a font and a brush, for the length of a run.
class Target {
 public:
  explicit Target(SmoothingMode smoothing = SmoothingModeNone) {
    GdipCreateFromHDC(&deviceContext_, &graphics_);
    GdipSetSmoothingMode(graphics_, smoothing);
    LOGFONTW logfont{};
    logfont.lfHeight = 14;
    logfont.lfWeight = 400;
    std::wcscpy(logfont.lfFaceName, L"Verdana");
    GdipCreateFontFromLogfontW(&deviceContext_, &logfont, &font_);
    GdipCreateSolidFill(0xFF000000, &brush_);
  }
  ~Target() {
    GdipDeleteBrush(brush_);
    GdipDeleteFont(font_);
    GdipDeleteGraphics(graphics_);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  GpGraphics* graphics() { return graphics_; }
  GpFont* font() { return font_; }
  GpBrush* brush() { return brush_; }

 private:
  SurfacePtr surface_{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64),
                      cairo_surface_destroy};
  CairoPtr cairo_{cairo_create(surface_.get()), cairo_destroy};
  DeviceContext deviceContext_{cairo_.get()};
  GpGraphics* graphics_ = nullptr;
  GpFont* font_ = nullptr;
  GpBrush* brush_ = nullptr;
};

// `length` characters of `pattern` over and over.
std::wstring Repeated(const std::wstring& pattern, std::size_t length) {
  std::wstring text;
  while (text.size() < length) text += pattern;
  text.resize(length);
  return text;
}

void DrawText(benchmark::State& run, const std::wstring& pattern, REAL wrapWidth) {
  const tgc_test::GdiplusSession gdiplus;
  Target target;
  std::wstring text = Repeated(pattern, static_cast<std::size_t>(run.range(0)));
  const RectF layout(0.0f, 0.0f, wrapWidth, 0.0f);
  // Every call draws a text not seen before, which no cache holds: a text's first drawing is
  // what costs.
  unsigned calls = 0;
  for (auto _ : run) {
    for (int i = 0; i < 4; ++i) text[i] = static_cast<wchar_t>(L'a' + (calls >> (5 * i)) % 26);
    ++calls;
    const Status status = GdipDrawString(target.graphics(), text.c_str(), -1, target.font(),
                                         &layout, nullptr, target.brush());
    run.counters["refused"] = status == ValueOverflow;
  }
}

// One line: pango places every tab by the width of all that comes before it.
void BM_DrawStringTabsAndSpaces(benchmark::State& run) { DrawText(run, L"\t \t  ", 0.0f); }

// Latin, Arabic, Hebrew, Devanagari, Chinese and Thai, wrapped 64 pixels wide: many runs of
// text to shape and many lines to break.
void BM_DrawStringMixedScriptsWrapped(benchmark::State& run) {
  DrawText(run,
           L"ab \u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD "
           L"\u0928\u092E\u0938\u094D\u0924\u0947 \u4F60\u597D "
           L"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35 ",
           64.0f);
}

// One letter to a line: pango shapes the rest of the run again for every line.
void BM_DrawStringLettersInOnePixel(benchmark::State& run) { DrawText(run, L"abcdefghij", 1.0f); }

// Lines back and forth across a 64-pixel square, each crossing nearly every other.
void FillCrossingLines(benchmark::State& run, SmoothingMode smoothing) {
  const tgc_test::GdiplusSession gdiplus;
  Target target(smoothing);
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  // Each line is two segments: one joining it to the figure, one across.
  const auto lines = static_cast<int>(run.range(0) / 2);
  for (int i = 0; i < lines; ++i) {
    const REAL y = static_cast<REAL>((i * 37) % 64);
    GdipAddPathLine(path, i % 2 == 0 ? 0.0f : 64.0f, y, i % 2 == 0 ? 64.0f : 0.0f, 63.0f - y);
  }
  for (auto _ : run) {
    run.counters["refused"] =
        GdipFillPath(target.graphics(), target.brush(), path) == ValueOverflow;
  }
  GdipDeletePath(path);
}

void BM_FillPathCrossingLinesAliased(benchmark::State& run) {
  FillCrossingLines(run, SmoothingModeNone);
}
void BM_FillPathCrossingLinesAntialiased(benchmark::State& run) {
  FillCrossingLines(run, SmoothingModeAntiAlias);
}

}  // namespace

// A small case, the largest that is drawn, and one of the inputs that took minutes before the
// limits, now refused at once.
BENCHMARK(BM_DrawStringTabsAndSpaces)
    ->Arg(1024)
    ->Arg(16384)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawStringMixedScriptsWrapped)
    ->Arg(256)
    ->Arg(2048)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawStringLettersInOnePixel)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPathCrossingLinesAliased)
    ->Arg(1024)
    ->Arg(8192)
    ->Arg(2'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPathCrossingLinesAntialiased)->Arg(1024)->Arg(8192)->Unit(benchmark::kMillisecond);
