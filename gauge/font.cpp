#include "gauge/font.h"

#include <algorithm>
#include <new>

#include "gauge/narrow.h"

namespace GaugeV3 {

using namespace Gdiplus;

namespace {

// Angles closer to 0 than the single-precision value of 0.0001 leave the transform alone.
constexpr double kNoTurn = static_cast<double>(0.0001f);

}  // namespace

GFont::GFont(const GFont& other)
    : faceName(other.faceName), color(other.color), height(other.height), weight(other.weight) {}

GFont::~GFont() { ReleaseFontAndBrush(); }

GFont* GFont::Clone() const { return new (std::nothrow) GFont(*this); }

void GFont::CreateFontAndBrush(Graphics* context) {
  brush = new SolidBrush;
  if (brush != nullptr) brush->SetStatus(GdipCreateSolidFill(color, &brush->handle));

  // Without a context there is no device context either: the font is refused like one made
  // while the device context could not be had.
  HDC hdc = nullptr;
  if (context != nullptr) context->SetStatus(GdipGetDC(context->handle, &hdc));
  LOGFONTW logfont{};
  // The face-name field holds 31 characters and the terminator: a longer name is cut to
  // its first 31 characters.
  const std::size_t length = std::min(faceName.size(), std::size(logfont.lfFaceName) - 1);
  std::copy_n(faceName.begin(), length, logfont.lfFaceName);
  logfont.lfHeight = height;
  logfont.lfWeight = weight;
  font = new Font;
  if (font != nullptr) font->SetStatus(GdipCreateFontFromLogfontW(hdc, &logfont, &font->handle));
  if (hdc != nullptr) context->SetStatus(GdipReleaseDC(context->handle, hdc));
}

void GFont::ReleaseFontAndBrush() {
  delete font;  // deletes the platform font too
  font = nullptr;
  delete brush;
  brush = nullptr;
}

void GFont::MeasureString(Graphics* context, const WCHAR* text, float x, float y, double angle,
                          RectF* box) const {
  if (box != nullptr) MeasureOrDraw(context, text, x, y, angle, box);
}

void GFont::DrawString(Graphics* context, const WCHAR* text, float x, float y, double angle) const {
  MeasureOrDraw(context, text, x, y, angle, nullptr);
}

void GFont::MeasureOrDraw(Graphics* context, const WCHAR* text, float x, float y, double angle,
                          RectF* box) const {
  if (text == nullptr || context == nullptr) return;
  GpGraphics* g = context->handle;
  TextRenderingHint savedHint = TextRenderingHintSystemDefault;
  context->SetStatus(GdipGetTextRenderingHint(g, &savedHint));
  context->SetStatus(GdipSetTextRenderingHint(g, TextRenderingHintAntiAlias));

  GpStringFormat* generic = nullptr;
  StringFormat* format = new StringFormat;
  if (format != nullptr) {
    format->SetStatus(GdipStringFormatGetGenericTypographic(&generic));
    format->SetStatus(GdipCloneStringFormat(generic, &format->handle));
    format->SetStatus(GdipSetStringFormatLineAlign(format->handle, StringAlignmentCenter));
    format->SetStatus(GdipSetStringFormatAlign(format->handle, StringAlignmentCenter));
  }
  const RectF layout(x, y, 0.0f, 0.0f);
  GpFont* fontHandle = font != nullptr ? font->handle : nullptr;
  GpBrush* brushHandle = brush != nullptr ? brush->handle : nullptr;
  auto measureOrDraw = [&] {
    if (box != nullptr) {
      return GdipMeasureString(g, text, -1, fontHandle, &layout, format->handle, box, nullptr,
                               nullptr);
    }
    return GdipDrawString(g, text, -1, fontHandle, &layout, format->handle, brushHandle);
  };

  if (format == nullptr || format->handle == nullptr) {
    // Without its centred format the text would land elsewhere: better not at all.
    context->SetStatus(OutOfMemory);
  } else if (-kNoTurn < angle && angle < kNoTurn) {
    context->SetStatus(measureOrDraw());
  } else {
    Matrix* saved = new Matrix;
    Matrix* turned = new Matrix;
    if (saved != nullptr) {
      saved->SetStatus(GdipCreateMatrix(&saved->handle));
      context->SetStatus(GdipGetWorldTransform(g, saved->handle));
    }
    if (saved != nullptr && turned != nullptr) {
      turned->SetStatus(GdipCloneMatrix(saved->handle, &turned->handle));
      turned->SetStatus(GdipTranslateMatrix(turned->handle, -x, -y, MatrixOrderAppend));
      turned->SetStatus(GdipRotateMatrix(turned->handle, NarrowToFloat(angle), MatrixOrderAppend));
      turned->SetStatus(GdipTranslateMatrix(turned->handle, x, y, MatrixOrderAppend));
    }
    if (turned == nullptr || turned->handle == nullptr || saved->handle == nullptr) {
      // Without both matrices the text could neither be turned nor the transform restored.
      context->SetStatus(OutOfMemory);
    } else {
      context->SetStatus(GdipSetWorldTransform(g, turned->handle));
      context->SetStatus(measureOrDraw());
      context->SetStatus(GdipSetWorldTransform(g, saved->handle));
    }
    delete turned;
    delete saved;
  }

  delete format;
  context->SetStatus(GdipSetTextRenderingHint(g, savedHint));
}

}  // namespace GaugeV3
