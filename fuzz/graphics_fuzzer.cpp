// Fuzz target: random sequences of calls to the graphics substitute (contexts on a small image
// surface and on bitmaps, settings, bitmaps, paths, solid and gradient brushes, pens, matrices
// and world transforms, fonts, string formats, text, lent device contexts), every argument
// decoded from the input: null handles and pointers, wrong kinds of brush, NaN, infinities,
// extremes, invalid enumerations. Afterwards every handle is released; the live object counts
// must be back where they started, and a plain fill on the surface's context must still light
// its pixels, since a failed call leaves its context drawing as before.
//
// With --differential, each sequence runs twice: with every way of remembering work on, and with
// all of them off (Testing::Mechanisms), which draws straight through cairo. The canvas and every
// bitmap the sequence left must come out byte for byte the same both ways.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "fuzz/differential.h"
#include "fuzz/fuzz_input.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/device_context.h"
#include "tests/support/gdiplus_session.h"

using namespace Gdiplus;

namespace {

constexpr int kCanvasSide = 16;
// Of a bitmap larger than this on a side, the differential mode compares the top left corner.
constexpr int kComparedSide = 64;

bool differential = false;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The handles a sequence has made and not yet released. Contexts on bitmaps and the canvas's
// own context (which stays to the end) are in `contexts`.
struct Handles {
  std::vector<GpGraphics*> contexts;
  std::vector<GpImage*> bitmaps;
  std::vector<GpPath*> paths;
  std::vector<GpBrush*> brushes;
  std::vector<GpPen*> pens;
  std::vector<GpMatrix*> matrices;
  std::vector<GpFont*> fonts;
  std::vector<GpStringFormat*> formats;
  std::vector<std::pair<GpGraphics*, HDC>> lentDcs;
  std::vector<void*> blocks;
};

// One of the pool's handles, or now and then null.
template <typename T>
T* Pick(fuzz::FuzzInput& in, const std::vector<T*>& pool) {
  const std::uint8_t b = in.Byte();
  if (pool.empty() || b == 0xFF) return nullptr;
  return pool[b % pool.size()];
}

// Takes one handle out of the pool for deletion; null when the pool is empty.
template <typename T>
T* Take(fuzz::FuzzInput& in, std::vector<T*>& pool, std::size_t keep = 0) {
  if (pool.size() <= keep) return nullptr;
  const std::size_t i = keep + in.Byte() % (pool.size() - keep);
  T* handle = pool[i];
  pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
  return handle;
}

// Takes `handle` by reference: it is read only after the creation call, which sets it, has run.
template <typename T>
void Keep(std::vector<T*>& pool, Status status, T* const& handle) {
  if (status == Ok) {
    FUZZ_CHECK(handle != nullptr, "Ok with a null handle");
    pool.push_back(handle);
  } else {
    FUZZ_CHECK(handle == nullptr, "a failed creation (status %d) gave a handle", status);
  }
}

// A bitmap side: usually small, sometimes out of range. Never two large sides, whose pixels
// would only measure the machine's memory.
std::pair<INT, INT> BitmapSize(fuzz::FuzzInput& in) {
  auto side = [&in]() -> INT {
    return in.Bool() ? static_cast<INT>(in.InRange(1, 24)) : in.Int32();
  };
  const INT width = side();
  INT height = side();
  if (width > 64 && height > 64) height = 1;
  return {width, height};
}

ARGB Color(fuzz::FuzzInput& in) { return in.Raw<ARGB>(); }

// Any value the enumeration can hold: its named values and the unnamed ones up to the limits
// of its bit range (lo..hi). A value beyond those would be undefined in the caller already.
template <typename Enum>
Enum AnyEnum(fuzz::FuzzInput& in, int lo, int hi) {
  return static_cast<Enum>(in.InRange(lo, hi));
}

// A text of up to 12 characters, any code units at all, with its terminator.
std::vector<WCHAR> Text(fuzz::FuzzInput& in) {
  std::vector<WCHAR> text(static_cast<std::size_t>(in.InRange(0, 12)));
  for (WCHAR& c : text) c = in.Bool() ? static_cast<WCHAR>(in.InRange(32, 126)) : in.Raw<WCHAR>();
  text.push_back(0);
  return text;
}

// A length for `text`: to the terminator, within it, or a negative one.
INT Length(fuzz::FuzzInput& in, const std::vector<WCHAR>& text) {
  switch (in.Byte() % 3) {
    case 0:
      return -1;
    case 1:
      return static_cast<INT>(in.InRange(0, static_cast<std::int64_t>(text.size()) - 1));
    default:
      return std::min(in.Int32(), INT{-2});
  }
}

// Braces read the four values in order, as every read here must be: a crash that libFuzzer
// finds with clang has to decode the same way in the replay built with g++.
RectF Rect(fuzz::FuzzInput& in) { return RectF{in.Float(), in.Float(), in.Float(), in.Float()}; }

PointF Point(fuzz::FuzzInput& in) { return PointF{in.Float(), in.Float()}; }

void Step(fuzz::FuzzInput& in, Handles& h, HDC canvasDc) {
  switch (in.Byte() % 32) {
    case 0: {
      const auto [width, height] = BitmapSize(in);
      GpBitmap* bitmap = nullptr;
      Keep(h.bitmaps, GdipCreateBitmapFromGraphics(width, height, Pick(in, h.contexts), &bitmap),
           bitmap);
      break;
    }
    case 1: {
      GpGraphics* graphics = nullptr;
      Keep(h.contexts, GdipGetImageGraphicsContext(Pick(in, h.bitmaps), &graphics), graphics);
      break;
    }
    case 2: {
      // Lent device contexts go back before their context goes.
      GpGraphics* graphics = Take(in, h.contexts, 1);
      for (auto it = h.lentDcs.begin(); it != h.lentDcs.end();) {
        if (it->first != graphics) {
          ++it;
          continue;
        }
        GdipReleaseDC(it->first, it->second);
        it = h.lentDcs.erase(it);
      }
      GdipDeleteGraphics(graphics);
      break;
    }
    case 3:
      GdipDisposeImage(Take(in, h.bitmaps));
      break;
    case 4: {
      GpGraphics* graphics = Pick(in, h.contexts);
      switch (in.Byte() % 3) {
        case 0:
          GdipSetSmoothingMode(graphics, AnyEnum<SmoothingMode>(in, -8, 7));
          break;
        case 1:
          GdipSetInterpolationMode(graphics, AnyEnum<InterpolationMode>(in, -8, 7));
          break;
        default:
          GdipSetTextRenderingHint(graphics, AnyEnum<TextRenderingHint>(in, 0, 7));
          break;
      }
      break;
    }
    case 5: {
      GpGraphics* graphics = Pick(in, h.contexts);
      SmoothingMode smoothing{};
      InterpolationMode interpolation{};
      TextRenderingHint hint{};
      const bool null = in.Bool();
      GdipGetSmoothingMode(graphics, null ? nullptr : &smoothing);
      GdipGetInterpolationMode(graphics, null ? nullptr : &interpolation);
      GdipGetTextRenderingHint(graphics, null ? nullptr : &hint);
      break;
    }
    case 6: {
      GpPath* path = nullptr;
      Keep(h.paths, GdipCreatePath(AnyEnum<FillMode>(in, 0, 1), &path), path);
      break;
    }
    case 7: {
      const RectF r = Rect(in);
      GdipAddPathRectangle(Pick(in, h.paths), r.X, r.Y, r.Width, r.Height);
      break;
    }
    case 8: {
      GpPath* path = Pick(in, h.paths);
      const PointF from = Point(in);
      const PointF to = Point(in);
      GdipAddPathLine(path, from.X, from.Y, to.X, to.Y);
      break;
    }
    case 9: {
      GpPath* path = Pick(in, h.paths);
      const RectF r = Rect(in);
      const PointF angles = Point(in);
      GdipAddPathArc(path, r.X, r.Y, r.Width, r.Height, angles.X, angles.Y);
      break;
    }
    case 10:
      GdipClosePathFigure(Pick(in, h.paths));
      break;
    case 11: {
      GpGraphics* graphics = Pick(in, h.contexts);
      GpBrush* brush = Pick(in, h.brushes);
      GdipFillPath(graphics, brush, Pick(in, h.paths));
      break;
    }
    case 12:
      GdipDeletePath(Take(in, h.paths));
      break;
    case 13: {
      GpSolidFill* brush = nullptr;
      Keep(h.brushes, GdipCreateSolidFill(Color(in), &brush), brush);
      break;
    }
    case 14: {
      const RectF r = Rect(in);
      const bool null = in.Byte() % 8 == 0;
      const ARGB color1 = Color(in);
      const ARGB color2 = Color(in);
      const auto mode = AnyEnum<LinearGradientMode>(in, 0, 3);
      const auto wrap = AnyEnum<WrapMode>(in, 0, 7);
      GpLineGradient* brush = nullptr;
      Keep(h.brushes,
           GdipCreateLineBrushFromRect(null ? nullptr : &r, color1, color2, mode, wrap, &brush),
           brush);
      break;
    }
    case 15: {
      REAL blend[8];
      REAL positions[8];
      for (int i = 0; i < 8; ++i) {
        blend[i] = in.Bool() ? static_cast<REAL>(in.InRange(0, 8)) / 8.0f : in.Float();
        positions[i] = in.Bool() ? static_cast<REAL>(in.InRange(0, 8)) / 8.0f : in.Float();
      }
      const bool null = in.Byte() % 8 == 0;
      GpBrush* brush = Pick(in, h.brushes);
      GdipSetLineBlend(brush, null ? nullptr : blend, null ? nullptr : positions,
                       static_cast<INT>(in.InRange(-2, 8)));
      break;
    }
    case 16: {
      GpPathGradient* brush = nullptr;
      Keep(h.brushes, GdipCreatePathGradientFromPath(Pick(in, h.paths), &brush), brush);
      break;
    }
    case 17: {
      GpBrush* brush = Pick(in, h.brushes);
      const PointF point = Point(in);
      ARGB colors[8];
      for (ARGB& c : colors) c = Color(in);
      INT count = static_cast<INT>(in.InRange(-2, 8));
      INT points = 0;
      const bool null = in.Byte() % 8 == 0;
      GdipSetPathGradientCenterColor(brush, Color(in));
      GdipSetPathGradientCenterPoint(brush, null ? nullptr : &point);
      GdipGetPathGradientPointCount(brush, null ? nullptr : &points);
      GdipSetPathGradientSurroundColorsWithCount(brush, null ? nullptr : colors,
                                                 null ? nullptr : &count);
      break;
    }
    case 18:
      GdipDeleteBrush(Take(in, h.brushes));
      break;
    case 19: {
      const RectF r = Rect(in);
      GpGraphics* graphics = Pick(in, h.contexts);
      GdipFillRectangle(graphics, Pick(in, h.brushes), r.X, r.Y, r.Width, r.Height);
      break;
    }
    case 20: {
      const ARGB color = Color(in);
      const REAL width = in.Float();
      const auto unit = AnyEnum<Unit>(in, 0, 7);
      GpPen* pen = nullptr;
      Keep(h.pens, GdipCreatePen1(color, width, unit, &pen), pen);
      break;
    }
    case 21: {
      GpGraphics* graphics = Pick(in, h.contexts);
      GpPen* pen = Pick(in, h.pens);
      const PointF from = Point(in);
      const PointF to = Point(in);
      GdipDrawLine(graphics, pen, from.X, from.Y, to.X, to.Y);
      break;
    }
    case 22:
      GdipDeletePen(Take(in, h.pens));
      break;
    case 23: {
      GpMatrix* matrix = nullptr;
      if (in.Bool()) {
        Keep(h.matrices, GdipCreateMatrix(&matrix), matrix);
      } else {
        Keep(h.matrices, GdipCloneMatrix(Pick(in, h.matrices), &matrix), matrix);
      }
      break;
    }
    case 24: {
      GpMatrix* matrix = Pick(in, h.matrices);
      const auto order = AnyEnum<MatrixOrder>(in, 0, 1);
      if (in.Bool()) {
        const PointF offset = Point(in);
        GdipTranslateMatrix(matrix, offset.X, offset.Y, order);
      } else {
        GdipRotateMatrix(matrix, in.Float(), order);
      }
      REAL elements[6];
      GdipGetMatrixElements(matrix, in.Byte() % 8 == 0 ? nullptr : elements);
      break;
    }
    case 25: {
      GpGraphics* graphics = Pick(in, h.contexts);
      GpMatrix* matrix = Pick(in, h.matrices);
      if (in.Bool()) {
        GdipSetWorldTransform(graphics, matrix);
      } else {
        GdipGetWorldTransform(graphics, matrix);
      }
      break;
    }
    case 26:
      GdipDeleteMatrix(Take(in, h.matrices));
      break;
    case 27: {
      LOGFONTW logfont{};
      logfont.lfHeight = in.Bool() ? static_cast<LONG>(in.InRange(-40, 40)) : in.Int32();
      logfont.lfWidth = in.Int32();
      logfont.lfWeight = in.Bool() ? static_cast<LONG>(in.InRange(0, 10) * 100) : in.Int32();
      logfont.lfItalic = in.Byte();
      // Usually a terminated name; sometimes all 32 characters used, with no terminator.
      const std::vector<WCHAR> name = Text(in);
      std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 32), logfont.lfFaceName);
      if (in.Byte() % 16 == 0)
        std::fill(std::begin(logfont.lfFaceName), std::end(logfont.lfFaceName), L'V');
      HDC hdc = h.lentDcs.empty() || in.Bool() ? canvasDc : h.lentDcs.back().second;
      const bool nullDc = in.Byte() % 8 == 0;
      const bool nullLogfont = in.Byte() % 8 == 0;
      GpFont* font = nullptr;
      Keep(h.fonts,
           GdipCreateFontFromLogfontW(nullDc ? nullptr : hdc, nullLogfont ? nullptr : &logfont,
                                      &font),
           font);
      break;
    }
    case 28:
      GdipDeleteFont(Take(in, h.fonts));
      break;
    case 29: {
      GpStringFormat* format = nullptr;
      const int choice = in.Byte() % 5;
      switch (choice) {
        case 0:
          if (GdipStringFormatGetGenericTypographic(&format) == Ok) h.formats.push_back(format);
          break;
        case 1:
          Keep(h.formats, GdipCloneStringFormat(Pick(in, h.formats), &format), format);
          break;
        case 2:
        case 3: {
          format = Pick(in, h.formats);
          const auto align = AnyEnum<StringAlignment>(in, 0, 3);
          if (choice == 2) {
            GdipSetStringFormatAlign(format, align);
          } else {
            GdipSetStringFormatLineAlign(format, align);
          }
          break;
        }
        default:
          GdipDeleteStringFormat(Take(in, h.formats));
          break;
      }
      break;
    }
    case 30: {
      const std::vector<WCHAR> text = Text(in);
      const INT length = Length(in, text);
      const RectF layout = Rect(in);
      GpGraphics* graphics = Pick(in, h.contexts);
      GpFont* font = Pick(in, h.fonts);
      GpStringFormat* format = Pick(in, h.formats);
      const bool null = in.Byte() % 8 == 0;
      if (in.Bool()) {
        GdipDrawString(graphics, null ? nullptr : text.data(), length, font,
                       null ? nullptr : &layout, format, Pick(in, h.brushes));
      } else {
        RectF box;
        INT fitted = 0;
        INT lines = 0;
        const bool withFitted = in.Bool();
        const bool withLines = in.Bool();
        GdipMeasureString(graphics, null ? nullptr : text.data(), length, font,
                          null ? nullptr : &layout, format, null ? nullptr : &box,
                          withFitted ? &fitted : nullptr, withLines ? &lines : nullptr);
      }
      break;
    }
    default:
      switch (in.Byte() % 6) {
        case 0: {
          GpGraphics* graphics = Pick(in, h.contexts);
          HDC hdc = nullptr;
          if (GdipGetDC(graphics, &hdc) == Ok) {
            FUZZ_CHECK(hdc != nullptr, "GdipGetDC gave Ok and no device context");
            h.lentDcs.emplace_back(graphics, hdc);
          }
          break;
        }
        case 1:
          // Given back, or a wrong device context offered to some context.
          if (!h.lentDcs.empty() && in.Bool()) {
            GdipReleaseDC(h.lentDcs.back().first, h.lentDcs.back().second);
            h.lentDcs.pop_back();
          } else {
            GpGraphics* graphics = Pick(in, h.contexts);
            GdipReleaseDC(graphics, in.Bool() ? canvasDc : nullptr);
          }
          break;
        case 2: {
          GpImage* image = Pick(in, h.bitmaps);
          UINT width = 0;
          UINT height = 0;
          GdipGetImageWidth(image, in.Bool() ? &width : nullptr);
          GdipGetImageHeight(image, in.Bool() ? &height : nullptr);
          break;
        }
        case 3: {
          const RectF r = Rect(in);
          GpGraphics* graphics = Pick(in, h.contexts);
          GdipDrawImageRect(graphics, Pick(in, h.bitmaps), r.X, r.Y, r.Width, r.Height);
          break;
        }
        case 4: {
          const RectF d = Rect(in);
          const RectF s = Rect(in);
          const auto unit = AnyEnum<Unit>(in, 0, 7);
          const DrawImageAbort abort = [](void*) -> BOOL { return FALSE; };
          const bool withAbort = in.Byte() % 8 == 0;
          GpGraphics* graphics = Pick(in, h.contexts);
          GdipDrawImageRectRect(graphics, Pick(in, h.bitmaps), d.X, d.Y, d.Width, d.Height, s.X,
                                s.Y, s.Width, s.Height, unit, nullptr, withAbort ? abort : nullptr,
                                nullptr);
          break;
        }
        default:
          if (in.Bool() || h.blocks.empty()) {
            if (void* block = GdipAlloc(static_cast<std::size_t>(in.InRange(0, 64)))) {
              h.blocks.push_back(block);
            }
          } else {
            GdipFree(Take(in, h.blocks));
          }
          break;
      }
      break;
  }
}

// Releases everything the sequence left, the canvas's context excepted.
void ReleaseAll(Handles& h) {
  for (const auto& [graphics, hdc] : h.lentDcs) {
    FUZZ_CHECK(GdipReleaseDC(graphics, hdc) == Ok, "a lent device context was refused back");
  }
  for (std::size_t i = 1; i < h.contexts.size(); ++i) GdipDeleteGraphics(h.contexts[i]);
  for (GpImage* bitmap : h.bitmaps) GdipDisposeImage(bitmap);
  for (GpPath* path : h.paths) GdipDeletePath(path);
  for (GpBrush* brush : h.brushes) GdipDeleteBrush(brush);
  for (GpPen* pen : h.pens) GdipDeletePen(pen);
  for (GpMatrix* matrix : h.matrices) GdipDeleteMatrix(matrix);
  for (GpFont* font : h.fonts) GdipDeleteFont(font);
  for (GpStringFormat* format : h.formats) GdipDeleteStringFormat(format);
  for (void* block : h.blocks) GdipFree(block);
}

// A plain opaque fill over the whole canvas, under the identity transform: every pixel must
// take its colour.
void CheckPlainFill(GpGraphics* graphics, cairo_surface_t* surface) {
  GpMatrix* identity = nullptr;
  FUZZ_CHECK(GdipCreateMatrix(&identity) == Ok, "no matrix");
  FUZZ_CHECK(GdipSetWorldTransform(graphics, identity) == Ok, "identity transform refused");
  GdipDeleteMatrix(identity);
  GpSolidFill* brush = nullptr;
  FUZZ_CHECK(GdipCreateSolidFill(0xFF20A040, &brush) == Ok, "no brush");
  const Status status = GdipFillRectangle(graphics, brush, 0.0f, 0.0f, kCanvasSide, kCanvasSide);
  GdipDeleteBrush(brush);
  FUZZ_CHECK(status == Ok, "plain fill failed with status %d", status);
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < kCanvasSide; ++y) {
    for (int x = 0; x < kCanvasSide; ++x) {
      const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
      FUZZ_CHECK(pixel == 0xFF20A040, "pixel (%d, %d) is %08x after a plain fill", x, y, pixel);
    }
  }
}

// What a sequence leaves to see: the canvas, then each bitmap, read by copying it onto a surface
// of its size (at most kComparedSide a side) through a context of its own, with the canvas's
// transform and settings left alone.
std::vector<fuzz::Drawn> Pictures(cairo_surface_t* canvas, const Handles& handles) {
  std::vector<fuzz::Drawn> pictures{fuzz::DrawnOn(canvas)};
  for (GpImage* bitmap : handles.bitmaps) {
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth(bitmap, &width);
    GdipGetImageHeight(bitmap, &height);
    SurfacePtr surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                   static_cast<int>(std::min<UINT>(width, kComparedSide)),
                                   static_cast<int>(std::min<UINT>(height, kComparedSide))),
        cairo_surface_destroy);
    CairoPtr cairo(cairo_create(surface.get()), cairo_destroy);
    DeviceContext deviceContext{cairo.get()};
    GpGraphics* graphics = nullptr;
    FUZZ_CHECK(GdipCreateFromHDC(&deviceContext, &graphics) == Ok, "no context to read a bitmap");
    GdipDrawImageRect(graphics, bitmap, 0.0f, 0.0f, static_cast<REAL>(width),
                      static_cast<REAL>(height));
    GdipDeleteGraphics(graphics);
    pictures.push_back(fuzz::DrawnOn(surface.get()));
  }
  return pictures;
}

// Runs the sequence on a fresh canvas, checks what every run checks, and gives the pictures it
// left before its handles went.
std::vector<fuzz::Drawn> Run(const std::uint8_t* data, std::size_t size) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCanvasSide, kCanvasSide),
                     cairo_surface_destroy);
  CairoPtr cairo(cairo_create(surface.get()), cairo_destroy);
  DeviceContext deviceContext{cairo.get()};

  const Testing::ObjectCounts before = Testing::LiveObjectCounts();
  Handles handles;
  GpGraphics* canvas = nullptr;
  FUZZ_CHECK(GdipCreateFromHDC(&deviceContext, &canvas) == Ok, "no context on the canvas");
  handles.contexts.push_back(canvas);

  fuzz::FuzzInput in(data, size);
  while (!in.Empty()) Step(in, handles, &deviceContext);
  std::vector<fuzz::Drawn> pictures;
  if (differential) pictures = Pictures(surface.get(), handles);
  ReleaseAll(handles);

  CheckPlainFill(canvas, surface.get());
  GdipDeleteGraphics(canvas);
  const Testing::ObjectCounts after = Testing::LiveObjectCounts();
  for (std::size_t kind = 0; kind < before.size(); ++kind) {
    FUZZ_CHECK(after[kind] == before[kind], "live objects of kind %zu: %ld before, %ld after", kind,
               before[kind], after[kind]);
  }
  return pictures;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Started once and kept until the process ends, so that each input costs no start-up.
  static const tgc_test::GdiplusSession session;
  differential = fuzz::DifferentialAsked(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<fuzz::Drawn> remembered = Run(data, size);
  if (!differential) return 0;
  const Testing::ScopedMechanisms off(Testing::Mechanisms::AllOff());
  const std::vector<fuzz::Drawn> direct = Run(data, size);
  fuzz::CheckDrawnAlike(remembered, direct, "0 the canvas, then the bitmaps");
  return 0;
}
