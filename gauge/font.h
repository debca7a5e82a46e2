// GFont: the face, colour, height and weight of a text, and the platform font and brush
// made from them. It measures and draws a text centred on a point, turned about it.
//
// `font` and `brush` are both null (bare) or both come from one CreateFontAndBrush call and
// reflect the settings of that moment: changing a setting changes nothing drawn until
// ReleaseFontAndBrush and CreateFontAndBrush are called again. A copy never shares them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdiplus/gdiplus.h"

#pragma GCC visibility push(default)

namespace GaugeV3 {

class GFont {
 public:
  GFont() = default;
  // Copies the four settings; the copy starts bare.
  GFont(const GFont& other);
  GFont& operator=(const GFont&) = delete;
  // Owners release the font and brush first; whatever is still held is released here too.
  virtual ~GFont();

  // A bare copy on the heap, owned by the caller; null when memory runs out.
  virtual GFont* Clone() const;

  // Makes `brush` and `font` for drawing on `context`. Expects the bare state.
  void CreateFontAndBrush(Gdiplus::Graphics* context);
  void ReleaseFontAndBrush();

  // Writes into `box` the box the text takes when centred on (x, y); its centre is (x, y).
  // A null text does nothing.
  void MeasureString(Gdiplus::Graphics* context, const WCHAR* text, float x, float y, double angle,
                     Gdiplus::RectF* box) const;
  // Draws the text centred on (x, y), turned by `angle` degrees clockwise about that point.
  // A null text does nothing.
  void DrawString(Gdiplus::Graphics* context, const WCHAR* text, float x, float y,
                  double angle) const;

  std::wstring faceName = L"Verdana";
  Gdiplus::ARGB color = 0xFF000000;
  std::int32_t height = 30;   // the character cell height in pixels, as the LOGFONT takes it
  std::int32_t weight = 400;  // 400 normal, 700 bold
  Gdiplus::Font* font = nullptr;
  Gdiplus::SolidBrush* brush = nullptr;

 private:
  // Measures (when `box` is set) or draws, with the rendering hint, string format and world
  // transform set up around the call and put back after.
  void MeasureOrDraw(Gdiplus::Graphics* context, const WCHAR* text, float x, float y, double angle,
                     Gdiplus::RectF* box) const;
};

}  // namespace GaugeV3

#pragma GCC visibility pop
