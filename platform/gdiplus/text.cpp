// Fonts, string formats, and measuring and drawing text with pango.
// The window system's types come before glib, whose TRUE and FALSE macros would otherwise
// rewrite their declarations.
#include "platform/gdiplus/gp_objects.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>
#include <new>
#include <string>

namespace Gdiplus {
namespace {

using PangoContextPtr = std::unique_ptr<PangoContext, decltype(&g_object_unref)>;
using LayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;
using FontPtr = std::unique_ptr<PangoFont, decltype(&g_object_unref)>;
using MetricsPtr = std::unique_ptr<PangoFontMetrics, decltype(&pango_font_metrics_unref)>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)>;

// Larger fonts are refused: pango keeps sizes as integers of 1/1024 pixel, and nothing this
// large fits on a bitmap anyway.
constexpr double kMaxFontPixels = 32767.0;
constexpr double kDefaultEmPixels = 12.0;  // for an lfHeight of 0
constexpr double kReferenceEmPixels = 1024.0;

using FontMapPtr = std::unique_ptr<PangoFontMap, decltype(&g_object_unref)>;

FontMapPtr fontMap{nullptr, g_object_unref};

// Our own font map rather than the thread's default one, which the window system's toolkit
// shares and which would keep its caches to the end of the process.
PangoFontMap* FontMap() {
  if (fontMap == nullptr) fontMap.reset(pango_cairo_font_map_new());
  return fontMap.get();
}

// Text comes out the same on every machine with the same fonts: no hinting, no rounding of
// glyph positions, greyscale antialiasing (or none, for the single-bit hints).
void SetDeterministicOptions(PangoContext* context, TextRenderingHint hint) {
  FontOptionsPtr options(cairo_font_options_create(), cairo_font_options_destroy);
  const bool singleBit = hint == TextRenderingHintSingleBitPerPixelGridFit ||
                         hint == TextRenderingHintSingleBitPerPixel;
  cairo_font_options_set_antialias(options.get(),
                                   singleBit ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options.get());
  pango_context_set_round_glyph_positions(context, FALSE);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;  // not a character
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ToUtf8(const WCHAR* text, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) AppendUtf8(out, static_cast<char32_t>(text[i]));
  return out;
}

// (ascent + descent) / em of the font the description resolves to, or 0 when no font can be
// loaded at all.
double CellPerEm(const PangoFontDescription* description) {
  PangoContextPtr context(pango_font_map_create_context(FontMap()), g_object_unref);
  SetDeterministicOptions(context.get(), TextRenderingHintAntiAlias);
  FontDescriptionPtr reference(pango_font_description_copy(description));
  pango_font_description_set_absolute_size(reference.get(), kReferenceEmPixels * PANGO_SCALE);
  FontPtr font(pango_font_map_load_font(FontMap(), context.get(), reference.get()), g_object_unref);
  if (font == nullptr) return 0.0;
  MetricsPtr metrics(pango_font_get_metrics(font.get(), nullptr), pango_font_metrics_unref);
  const double cell =
      pango_font_metrics_get_ascent(metrics.get()) + pango_font_metrics_get_descent(metrics.get());
  return cell / PANGO_SCALE / kReferenceEmPixels;
}

GpStringFormat& GenericTypographic() {
  static GpStringFormat generic(/*counted=*/false);
  return generic;
}

Status CheckFormat(const GpStringFormat* format) {
  if (!detail::Started()) return GdiplusNotInitialized;
  return format == nullptr ? InvalidParameter : Ok;
}

bool ValidAlignment(StringAlignment align) {
  return align >= StringAlignmentNear && align <= StringAlignmentFar;
}

double AlignmentFraction(StringAlignment align) {
  return align == StringAlignmentCenter ? 0.5 : align == StringAlignmentFar ? 1.0 : 0.0;
}

// A laid-out text and where its logical box lies in user space.
struct PlacedText {
  LayoutPtr layout{nullptr, g_object_unref};
  RectF box;
  PangoRectangle logical;  // in pango units, relative to the layout's origin
};

// Lays the text out on `graphics`, whose DrawScope must be open, and places its box by the
// format's alignments.
PlacedText LayOut(GpGraphics& graphics, const std::string& text, const GpFont& font,
                  const RectF& rect, const GpStringFormat& format) {
  PangoContextPtr context(pango_font_map_create_context(FontMap()), g_object_unref);
  pango_cairo_update_context(graphics.cairo, context.get());
  SetDeterministicOptions(context.get(), graphics.textRenderingHint);
  PlacedText placed;
  placed.layout.reset(pango_layout_new(context.get()));
  PangoLayout* layout = placed.layout.get();
  pango_layout_set_font_description(layout, font.description.get());
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  // pango takes the wrapping width as an int of 1/1024 pixels; wider rectangles never wrap.
  const double wrapWidth = static_cast<double>(rect.Width) * PANGO_SCALE;
  if (rect.Width > 0.0f && wrapWidth < std::numeric_limits<int>::max()) {
    pango_layout_set_width(layout, static_cast<int>(wrapWidth));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, format.align == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                       : format.align == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                             : PANGO_ALIGN_LEFT);
  }
  pango_layout_get_extents(layout, nullptr, &placed.logical);
  const double width = static_cast<double>(placed.logical.width) / PANGO_SCALE;
  const double height = static_cast<double>(placed.logical.height) / PANGO_SCALE;
  const double x = rect.X + (std::max(rect.Width, 0.0f) - width) * AlignmentFraction(format.align);
  const double y =
      rect.Y + (std::max(rect.Height, 0.0f) - height) * AlignmentFraction(format.lineAlign);
  placed.box = {static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                static_cast<REAL>(height)};
  return placed;
}

// The shared checks of GdipDrawString and GdipMeasureString; on Ok, `text` holds the string
// without its trailing spaces, which the typographic layout leaves out of the box.
Status PrepareText(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                   const RectF* layoutRect, std::string& text) {
  if (Status status = CheckDrawable(graphics); status != Ok) return status;
  if (string == nullptr || font == nullptr || layoutRect == nullptr || length < -1) {
    return InvalidParameter;
  }
  if (!detail::AllFinite({layoutRect->X, layoutRect->Y, layoutRect->Width, layoutRect->Height})) {
    return InvalidParameter;
  }
  std::size_t count = length == -1 ? std::wcslen(string) : static_cast<std::size_t>(length);
  while (count > 0 && string[count - 1] == L' ') --count;
  text = ToUtf8(string, count);
  return Ok;
}

}  // namespace

void detail::ReleaseFontMap() { fontMap.reset(); }

void FontDescriptionFree::operator()(PangoFontDescription* description) const {
  pango_font_description_free(description);
}

Status GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font) {
  if (!detail::Started()) return GdiplusNotInitialized;
  if (font == nullptr) return InvalidParameter;
  *font = nullptr;
  if (hdc == nullptr || logfont == nullptr) return InvalidParameter;
  const double height = logfont->lfHeight;
  if (std::fabs(height) > kMaxFontPixels) return InvalidParameter;

  // The face name field may lack its terminator; read no further than the field.
  const std::size_t faceLength =
      std::find(std::begin(logfont->lfFaceName), std::end(logfont->lfFaceName), L'\0') -
      std::begin(logfont->lfFaceName);
  FontDescriptionPtr description(pango_font_description_new());
  pango_font_description_set_family(description.get(),
                                    ToUtf8(logfont->lfFaceName, faceLength).c_str());
  // 0 asks for the default weight; pango knows weights from 100 to 1000.
  const LONG weight = logfont->lfWeight == 0 ? 400 : std::clamp<LONG>(logfont->lfWeight, 100, 1000);
  pango_font_description_set_weight(description.get(), static_cast<PangoWeight>(weight));
  if (logfont->lfItalic) pango_font_description_set_style(description.get(), PANGO_STYLE_ITALIC);

  double emPixels = kDefaultEmPixels;
  if (height < 0.0) emPixels = -height;
  if (height > 0.0) {
    const double cellPerEm = CellPerEm(description.get());
    if (cellPerEm <= 0.0) return FontFamilyNotFound;
    emPixels = height / cellPerEm;
    if (emPixels > kMaxFontPixels) return InvalidParameter;
  }
  pango_font_description_set_absolute_size(description.get(), emPixels * PANGO_SCALE);

  *font = new (std::nothrow) GpFont;
  if (*font == nullptr) return OutOfMemory;
  (*font)->description = std::move(description);
  return Ok;
}

Status GdipDeleteFont(GpFont* font) {
  if (!detail::Started()) return GdiplusNotInitialized;
  if (font == nullptr) return InvalidParameter;
  delete font;
  return Ok;
}

Status GdipStringFormatGetGenericTypographic(GpStringFormat** format) {
  if (!detail::Started()) return GdiplusNotInitialized;
  if (format == nullptr) return InvalidParameter;
  *format = &GenericTypographic();
  return Ok;
}

Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** newFormat) {
  if (Status status = CheckFormat(format); status != Ok) return status;
  if (newFormat == nullptr) return InvalidParameter;
  *newFormat = new (std::nothrow) GpStringFormat;
  if (*newFormat == nullptr) return OutOfMemory;
  (*newFormat)->align = format->align;
  (*newFormat)->lineAlign = format->lineAlign;
  return Ok;
}

Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
  if (Status status = CheckFormat(format); status != Ok) return status;
  // The shared format stays as it is for everybody.
  if (format == &GenericTypographic() || !ValidAlignment(align)) return InvalidParameter;
  format->align = align;
  return Ok;
}

Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
  if (Status status = CheckFormat(format); status != Ok) return status;
  if (format == &GenericTypographic() || !ValidAlignment(align)) return InvalidParameter;
  format->lineAlign = align;
  return Ok;
}

Status GdipDeleteStringFormat(GpStringFormat* format) {
  if (Status status = CheckFormat(format); status != Ok) return status;
  if (format == &GenericTypographic()) return InvalidParameter;
  delete format;
  return Ok;
}

Status GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                      const RectF* layoutRect, const GpStringFormat* stringFormat,
                      const GpBrush* brush) {
  std::string text;
  if (Status status = PrepareText(graphics, string, length, font, layoutRect, text); status != Ok) {
    return status;
  }
  if (brush == nullptr) return InvalidParameter;
  DrawScope scope(*graphics);
  const PlacedText placed = LayOut(*graphics, text, *font, *layoutRect,
                                   stringFormat != nullptr ? *stringFormat : GenericTypographic());
  cairo_t* cairo = graphics->cairo;
  cairo_move_to(cairo, placed.box.X - static_cast<double>(placed.logical.x) / PANGO_SCALE,
                placed.box.Y - static_cast<double>(placed.logical.y) / PANGO_SCALE);
  PatternPtr pattern = brush->MakePattern();
  cairo_set_source(cairo, pattern.get());
  pango_cairo_show_layout(cairo, placed.layout.get());
  return Ok;
}

Status GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                         const RectF* layoutRect, const GpStringFormat* stringFormat,
                         RectF* boundingBox, INT* codepointsFitted, INT* linesFilled) {
  std::string text;
  if (Status status = PrepareText(graphics, string, length, font, layoutRect, text); status != Ok) {
    return status;
  }
  if (boundingBox == nullptr) return InvalidParameter;
  DrawScope scope(*graphics);
  const PlacedText placed = LayOut(*graphics, text, *font, *layoutRect,
                                   stringFormat != nullptr ? *stringFormat : GenericTypographic());
  *boundingBox = placed.box;
  if (codepointsFitted != nullptr) {
    *codepointsFitted = length == -1 ? static_cast<INT>(std::wcslen(string)) : length;
  }
  if (linesFilled != nullptr) *linesFilled = pango_layout_get_line_count(placed.layout.get());
  return Ok;
}

}  // namespace Gdiplus
