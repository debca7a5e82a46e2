// Fonts, string formats, and measuring and drawing text with pango.
// The window system's types come before glib, whose TRUE and FALSE macros would otherwise
// rewrite their declarations.
#include "platform/gdiplus/gp_objects.h"

#include "platform/gdiplus/door.h"
#include "platform/gdiplus/text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Gdiplus {
namespace {

// Larger fonts are refused: pango keeps sizes as integers of 1/1024 pixel, and nothing this
// large fits on a bitmap anyway.
constexpr double kMaxFontPixels = 32767.0;
constexpr double kDefaultEmPixels = 12.0;  // for an lfHeight of 0

// pango's work grows faster than the text: on one line it places every tab by the width of all
// that comes before it, and wrapping shapes the rest of a run again for every line it breaks.
// Beyond these lengths one call would take seconds (see bench/graphics_bench.cpp).
constexpr std::size_t kMaxTextLength = 16384;
constexpr std::size_t kMaxWrappedTextLength = 2048;

// Whether a layout rectangle this wide wraps the text: pango takes the wrapping width as an int
// of 1/1024 pixels, and wider rectangles never wrap.
bool Wraps(const RectF& rect) {
  return rect.Width > 0.0f &&
         static_cast<double>(rect.Width) * PANGO_SCALE < std::numeric_limits<int>::max();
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

GpStringFormat& GenericTypographic() {
  static GpStringFormat generic(/*counted=*/false);
  return generic;
}

bool ValidAlignment(StringAlignment align) {
  return align >= StringAlignmentNear && align <= StringAlignmentFar;
}

double AlignmentFraction(StringAlignment align) {
  return align == StringAlignmentCenter ? 0.5 : align == StringAlignmentFar ? 1.0 : 0.0;
}

// A laid-out text and where its logical box lies in user space.
struct PlacedText {
  detail::LayoutPtr layout{nullptr, g_object_unref};
  RectF box;
  PangoRectangle logical;  // in pango units, relative to the layout's origin
};

// Lays the text out on `graphics`, whose DrawScope must be open, and places its box by the
// format's alignments.
PlacedText LayOut(GpGraphics& graphics, const std::string& text, const GpFont& font,
                  const RectF& rect, const GpStringFormat& format) {
  const double wrapWidth = static_cast<double>(rect.Width) * PANGO_SCALE;
  const bool wraps = Wraps(rect);
  const PangoAlignment alignment = format.align == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                   : format.align == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_LEFT;
  PlacedText placed;
  placed.layout = detail::LaidOutText(
      graphics.cairo, graphics.textRenderingHint, font.description.get(), text,
      wraps ? static_cast<int>(wrapWidth) : -1, wraps ? alignment : PANGO_ALIGN_LEFT);
  PangoLayout* layout = placed.layout.get();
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

// A string drawn with a solid brush, as the door's recipe describes it on a target pictures
// may stand in for: its picture, made at one place, serves at any whole number of device
// pixels from it.
std::optional<detail::Described> DescribeString(GpGraphics& graphics, const std::string& text,
                                                const GpFont& font, const RectF& layoutRect,
                                                const PlacedText& placed, double originX,
                                                double originY, const GpBrush& brush,
                                                const detail::PictureTarget& target) {
  cairo_t* cairo = graphics.cairo;
  const auto* solid = std::get_if<SolidFill>(&brush.kind);
  if (solid == nullptr) return std::nullopt;
  const double scale = target.scale;
  const cairo_matrix_t& matrix = target.matrix;
  double deviceX = originX, deviceY = originY;
  cairo_matrix_transform_point(&matrix, &deviceX, &deviceY);
  deviceX *= scale;
  deviceY *= scale;
  if (!std::isfinite(deviceX) || !std::isfinite(deviceY) || std::fabs(deviceX) > 1e9 ||
      std::fabs(deviceY) > 1e9) {
    return std::nullopt;
  }
  const double wholeX = std::floor(deviceX), wholeY = std::floor(deviceY);

  // The ink's box in device pixels from the whole pixel of the origin, with a pixel to spare
  // for antialiasing on every side.
  PangoRectangle ink;
  pango_layout_get_extents(placed.layout.get(), &ink, nullptr);
  // Corners relative to the origin: the matrix without its translation.
  cairo_matrix_t linear = matrix;
  linear.x0 = 0.0;
  linear.y0 = 0.0;
  const detail::DeviceExtents extents = detail::MappedExtents(
      linear, scale, static_cast<double>(ink.x) / PANGO_SCALE,
      static_cast<double>(ink.y) / PANGO_SCALE, static_cast<double>(ink.width) / PANGO_SCALE,
      static_cast<double>(ink.height) / PANGO_SCALE);
  // Far beyond any picture's size; and the box below must stay within int.
  if (!(std::fabs(extents.left) + std::fabs(extents.right) + std::fabs(extents.top) +
            std::fabs(extents.bottom) <
        1e9)) {
    return std::nullopt;
  }
  const double fractionX = deviceX - wholeX, fractionY = deviceY - wholeY;
  const int boxLeft = static_cast<int>(std::floor(fractionX + extents.left)) - 1;
  const int boxTop = static_cast<int>(std::floor(fractionY + extents.top)) - 1;
  const int boxRight = static_cast<int>(std::ceil(fractionX + extents.right)) + 1;
  const int boxBottom = static_cast<int>(std::ceil(fractionY + extents.bottom)) + 1;

  const PangoFontDescription* description = font.description.get();
  const char* family = pango_font_description_get_family(description);
  return detail::Describe<detail::StringKey>(
      detail::DeviceBox{static_cast<int>(wholeX) + boxLeft, static_cast<int>(wholeY) + boxTop,
                        boxRight - boxLeft, boxBottom - boxTop},
      detail::StringKey{text,
                        family != nullptr ? family : "",
                        pango_font_description_get_size(description),
                        pango_font_description_get_size_is_absolute(description),
                        pango_font_description_get_weight(description),
                        pango_font_description_get_style(description),
                        layoutRect.Width,
                        graphics.textRenderingHint,
                        solid->color,
                        {matrix.xx, matrix.yx, matrix.xy, matrix.yy},
                        fractionX,
                        fractionY,
                        scale,
                        cairo_get_antialias(cairo)});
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
  if (count > (Wraps(*layoutRect) ? kMaxWrappedTextLength : kMaxTextLength)) return ValueOverflow;
  while (count > 0 && string[count - 1] == L' ') --count;
  text = ToUtf8(string, count);
  return Ok;
}

}  // namespace

void FontDescriptionFree::operator()(PangoFontDescription* description) const {
  pango_font_description_free(description);
}

Status GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font) {
  if (Status status = BeginCreation(font); status != Ok) return status;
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
    const double cellPerEm = detail::CellPerEm(description.get());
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
  if (Status status = CheckHandle(font); status != Ok) return status;
  delete font;
  return Ok;
}

Status GdipStringFormatGetGenericTypographic(GpStringFormat** format) {
  if (Status status = BeginCreation(format); status != Ok) return status;
  *format = &GenericTypographic();
  return Ok;
}

Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** newFormat) {
  if (Status status = BeginCreation(newFormat); status != Ok) return status;
  if (format == nullptr) return InvalidParameter;
  *newFormat = new (std::nothrow) GpStringFormat;
  if (*newFormat == nullptr) return OutOfMemory;
  (*newFormat)->align = format->align;
  (*newFormat)->lineAlign = format->lineAlign;
  return Ok;
}

Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
  if (Status status = CheckHandle(format); status != Ok) return status;
  // The shared format stays as it is for everybody.
  if (format == &GenericTypographic() || !ValidAlignment(align)) return InvalidParameter;
  format->align = align;
  return Ok;
}

Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
  if (Status status = CheckHandle(format); status != Ok) return status;
  if (format == &GenericTypographic() || !ValidAlignment(align)) return InvalidParameter;
  format->lineAlign = align;
  return Ok;
}

Status GdipDeleteStringFormat(GpStringFormat* format) {
  if (Status status = CheckHandle(format); status != Ok) return status;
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
  const double originX = placed.box.X - static_cast<double>(placed.logical.x) / PANGO_SCALE;
  const double originY = placed.box.Y - static_cast<double>(placed.logical.y) / PANGO_SCALE;
  return detail::DrawThroughDoor(*graphics, {[&](const detail::PictureTarget& target) {
                                               return DescribeString(*graphics, text, *font,
                                                                     *layoutRect, placed, originX,
                                                                     originY, *brush, target);
                                             },
                                             [&](cairo_t* on) {
                                               cairo_move_to(on, originX, originY);
                                               PatternPtr pattern = brush->MakePattern(on);
                                               if (pattern == nullptr) return ValueOverflow;
                                               cairo_set_source(on, pattern.get());
                                               pango_cairo_show_layout(on, placed.layout.get());
                                               return Ok;
                                             }});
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
