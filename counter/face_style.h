// What each visual style of a counter is: the layout presets BuildWheels writes into the state,
// and how the painter draws the face. The one place a style is defined; CounterState and
// DrawCounterFace both read it through FaceStyleOf.
//
// Plain data, free of drawing code, so that the counter model can read it. A feature a row
// leaves empty is not drawn, or, for the frame and digit-area fills, drawn with a new GFill's
// own kind and colours; a preset left empty keeps the host's value.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>

#include "gauge/fill_kind.h"
#include "platform/gdiplus/gdiplus_types.h"

#pragma GCC visibility push(default)

// Written into a CounterState before its wheels are made.
struct StylePresets {
  std::optional<double> margin = std::nullopt;
  std::optional<double> cellInsetX = std::nullopt;
  std::optional<double> cellInsetY = std::nullopt;
  std::optional<double> cellGap = std::nullopt;
  // Never more than the counter's digitCount.
  std::optional<std::int32_t> decimalCount = std::nullopt;
};

// Kind and colours as GFill holds them.
struct StyleFill {
  GaugeV3::FillKind kind;
  Gdiplus::ARGB color1;
  Gdiplus::ARGB color2;
};

// Written into colour slots 4 and 5 of the state on every render.
struct StyleDigitColors {
  Gdiplus::ARGB integer;
  Gdiplus::ARGB decimal;
};

// A vertical line down the middle of every gap between two cells.
struct StyleGapLines {
  Gdiplus::ARGB color;
  float inset;  // how far in from the top and bottom a line ends, of the gap height
  float penWidth;
};

struct FaceStyle {
  StylePresets presets = {};
  // Rounded frame rings and digit area, drawn antialiased; square and aliased without.
  std::optional<float> cornerRadius = std::nullopt;
  // The outer frame ring; the inner ring has the same fill with its colours swapped.
  std::optional<StyleFill> frame = std::nullopt;
  std::optional<StyleFill> digitArea = std::nullopt;
  std::optional<StyleDigitColors> digitColors = std::nullopt;
  std::optional<StyleFill> decimalDrum = std::nullopt;  // behind each decimal window
  std::optional<StyleGapLines> gapLines = std::nullopt;
};

// Styles 0, 1 and 2, by number.
inline constexpr FaceStyle kFaceStyles[] = {
    // 0: square cells apart, with a line in every gap.
    {
        .frame = StyleFill{GaugeV3::FillBandHorizontal, 0xFF3C3C3C, 0xFF828282},
        .digitArea = StyleFill{GaugeV3::FillBandVertical, 0xFFB4B4B4, 0xFFFFFFFF},
        .digitColors = StyleDigitColors{.integer = 0xFF000000, .decimal = 0xFFFF1414},
        .gapLines = StyleGapLines{.color = 0xFF828282, .inset = 0.13f, .penWidth = 2.0f},
    },
    // 1: square cells side by side, two decimal wheels on red drums.
    {
        .presets = {.cellInsetX = 0.0, .cellInsetY = 0.0, .cellGap = 0.0, .decimalCount = 2},
        .frame = StyleFill{GaugeV3::FillBandHorizontal, 0xFF3C3C3C, 0xFF828282},
        .digitArea = StyleFill{GaugeV3::FillBandVertical, 0xFFA0A0A0, 0xFF3C3C3C},
        .digitColors = StyleDigitColors{.integer = 0xFFFFFFFF, .decimal = 0xFFFFFFFF},
        .decimalDrum = StyleFill{GaugeV3::FillBandVertical, 0xFFFF7878, 0xFFFF0000},
    },
    // 2: rounded and antialiased, cells side by side, windows short of the top and bottom.
    {
        .presets = {.margin = 5.0, .cellInsetX = 0.0, .cellInsetY = 10.0, .cellGap = 0.0},
        .cornerRadius = 12.0f,
        .frame = StyleFill{GaugeV3::FillBandVertical, 0xFF868686, 0xFFBEBEBE},
        .digitArea = StyleFill{GaugeV3::FillLinearVertical, 0xFFDCDCDC, 0xFFFFFFFF},
        .digitColors = StyleDigitColors{.integer = 0xFF4783B5, .decimal = 0xFFB01E1E},
        .gapLines = StyleGapLines{.color = 0xFFC8C8C8, .inset = 0.16f, .penWidth = 2.0f},
    },
};

// Any other style: no presets, a new GFill's fills, the stored digit colours, nothing more.
inline constexpr FaceStyle kOtherFaceStyle{};

constexpr const FaceStyle& FaceStyleOf(std::int32_t style) {
  return style >= 0 && style < std::ssize(kFaceStyles) ? kFaceStyles[style] : kOtherFaceStyle;
}

#pragma GCC visibility pop
