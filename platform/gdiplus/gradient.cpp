// Linear and path gradient brushes.
#include <algorithm>
#include <cmath>
#include <new>

#include "platform/gdiplus/gp_objects.h"

namespace Gdiplus {
namespace {

struct Rgba {
  double r, g, b, a;
};

Rgba ToRgba(ARGB color) {
  return {((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
          ((color >> 24) & 0xFF) / 255.0};
}

template <typename Kind>
Kind* BrushOfKind(GpBrush* brush) {
  return brush == nullptr ? nullptr : std::get_if<Kind>(&brush->kind);
}

Status CheckStarted() { return detail::Started() ? Ok : GdiplusNotInitialized; }

}  // namespace

PatternPtr LinePattern(const LineGradient& gradient) {
  PatternPtr pattern(cairo_pattern_create_linear(gradient.start[0], gradient.start[1],
                                                 gradient.end[0], gradient.end[1]),
                     cairo_pattern_destroy);
  const Rgba c1 = ToRgba(gradient.color1);
  const Rgba c2 = ToRgba(gradient.color2);
  auto addStop = [&](double position, double factor) {
    cairo_pattern_add_color_stop_rgba(pattern.get(), position, c1.r + (c2.r - c1.r) * factor,
                                      c1.g + (c2.g - c1.g) * factor, c1.b + (c2.b - c1.b) * factor,
                                      c1.a + (c2.a - c1.a) * factor);
  };
  if (gradient.blend.empty()) {
    addStop(0.0, 0.0);
    addStop(1.0, 1.0);
  }
  for (const auto& [position, factor] : gradient.blend) addStop(position, factor);
  cairo_pattern_set_matrix(pattern.get(), &gradient.toUnitSquare);
  cairo_pattern_set_extend(pattern.get(), gradient.extend);
  return pattern;
}

PatternPtr PathPattern(cairo_t* cairo, const PathGradient& gradient) {
  // cairo rasterises a mesh patch by walking all of it at device resolution, visible or not:
  // its time grows with the patch's size (some 20 ms per triangle 100000 pixels across), so an
  // outline far out would hold the program for seconds. Such outlines are refused; the limit
  // is the largest bitmap side, far beyond any face or window.
  constexpr double kMaxMeshExtent = 32768.0;
  auto fits = [cairo](PointF point) {
    double x = point.X, y = point.Y;
    cairo_user_to_device(cairo, &x, &y);
    return std::fabs(x) <= kMaxMeshExtent && std::fabs(y) <= kMaxMeshExtent;
  };
  if (!fits(gradient.center)) return PatternPtr(nullptr, cairo_pattern_destroy);
  for (const auto& figure : gradient.figures) {
    if (!std::all_of(figure.begin(), figure.end(), fits)) {
      return PatternPtr(nullptr, cairo_pattern_destroy);
    }
  }
  // One patch per outline segment: a triangle from the centre, whose fourth side is the
  // centre point again.
  PatternPtr pattern(cairo_pattern_create_mesh(), cairo_pattern_destroy);
  const Rgba center = ToRgba(gradient.centerColor);
  std::size_t colorIndex = 0;
  for (const auto& figure : gradient.figures) {
    const std::size_t first = colorIndex;
    for (std::size_t i = 0; i < figure.size(); ++i) {
      const std::size_t next = (i + 1) % figure.size();
      const Rgba a = ToRgba(gradient.surroundColors[first + i]);
      const Rgba b = ToRgba(gradient.surroundColors[first + next]);
      cairo_mesh_pattern_begin_patch(pattern.get());
      cairo_mesh_pattern_move_to(pattern.get(), gradient.center.X, gradient.center.Y);
      cairo_mesh_pattern_line_to(pattern.get(), figure[i].X, figure[i].Y);
      cairo_mesh_pattern_line_to(pattern.get(), figure[next].X, figure[next].Y);
      cairo_mesh_pattern_set_corner_color_rgba(pattern.get(), 0, center.r, center.g, center.b,
                                               center.a);
      cairo_mesh_pattern_set_corner_color_rgba(pattern.get(), 1, a.r, a.g, a.b, a.a);
      cairo_mesh_pattern_set_corner_color_rgba(pattern.get(), 2, b.r, b.g, b.b, b.a);
      cairo_mesh_pattern_set_corner_color_rgba(pattern.get(), 3, center.r, center.g, center.b,
                                               center.a);
      cairo_mesh_pattern_end_patch(pattern.get());
    }
    colorIndex += figure.size();
  }
  return pattern;
}

Status GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2,
                                   LinearGradientMode mode, WrapMode wrapMode,
                                   GpLineGradient** lineGradient) {
  if (Status status = BeginCreation(lineGradient); status != Ok) return status;
  if (rect == nullptr || !detail::AllFinite({rect->X, rect->Y, rect->Width, rect->Height})) {
    return InvalidParameter;
  }
  // A rectangle without area gives no direction to run along.
  if (rect->Width == 0.0f || rect->Height == 0.0f) return InvalidParameter;
  // cairo hands the pattern's matrix to its rasteriser in 16.16 fixed point, and a matrix
  // beyond that range leaves the context in a sticky error that silently drops all later
  // drawing. Refuse rectangles so narrow, or so far out for their size, that the mapping onto
  // the gradient's unit square leaves the range, with room for a device scale of 2.
  constexpr double kMaxMatrixElement = 16384.0;
  const double scaleX = 1.0 / std::fabs(rect->Width);
  const double scaleY = 1.0 / std::fabs(rect->Height);
  if (scaleX > kMaxMatrixElement || scaleY > kMaxMatrixElement ||
      std::fabs(rect->X) * scaleX > kMaxMatrixElement ||
      std::fabs(rect->Y) * scaleY > kMaxMatrixElement) {
    return InvalidParameter;
  }
  if (mode < LinearGradientModeHorizontal || mode > LinearGradientModeBackwardDiagonal ||
      wrapMode < WrapModeTile || wrapMode > WrapModeClamp) {
    return InvalidParameter;
  }
  LineGradient gradient{};
  cairo_matrix_init_scale(&gradient.toUnitSquare, 1.0 / rect->Width, 1.0 / rect->Height);
  cairo_matrix_translate(&gradient.toUnitSquare, -rect->X, -rect->Y);
  static constexpr double kEnds[4][4] = {
      {0, 0, 1, 0},  // Horizontal
      {0, 0, 0, 1},  // Vertical
      {0, 0, 1, 1},  // ForwardDiagonal: t = (u + v) / 2
      {1, 0, 0, 1},  // BackwardDiagonal: t = (1 - u + v) / 2
  };
  gradient.start[0] = kEnds[mode][0];
  gradient.start[1] = kEnds[mode][1];
  gradient.end[0] = kEnds[mode][2];
  gradient.end[1] = kEnds[mode][3];
  gradient.extend = wrapMode == WrapModeTile    ? CAIRO_EXTEND_REPEAT
                    : wrapMode == WrapModeClamp ? CAIRO_EXTEND_PAD
                                                : CAIRO_EXTEND_REFLECT;
  gradient.color1 = color1;
  gradient.color2 = color2;
  *lineGradient = new (std::nothrow) GpBrush(std::move(gradient));
  return *lineGradient == nullptr ? OutOfMemory : Ok;
}

Status GdipSetLineBlend(GpLineGradient* brush, const REAL* blend, const REAL* positions,
                        INT count) {
  if (Status status = CheckStarted(); status != Ok) return status;
  LineGradient* gradient = BrushOfKind<LineGradient>(brush);
  if (gradient == nullptr || blend == nullptr || positions == nullptr || count < 2) {
    return InvalidParameter;
  }
  if (positions[0] != 0.0f || positions[count - 1] != 1.0f) return InvalidParameter;
  for (INT i = 0; i < count; ++i) {
    if (!detail::AllFinite({blend[i], positions[i]})) return InvalidParameter;
    if (i > 0 && positions[i] < positions[i - 1]) return InvalidParameter;
  }
  gradient->blend.clear();
  for (INT i = 0; i < count; ++i) gradient->blend.emplace_back(positions[i], blend[i]);
  return Ok;
}

Status GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** polyGradient) {
  if (Status status = BeginCreation(polyGradient); status != Ok) return status;
  if (path == nullptr) return InvalidParameter;
  PathGradient gradient;
  gradient.figures = path->Flatten();
  // The centre starts at the mean of the outline points.
  double sumX = 0.0, sumY = 0.0;
  std::size_t count = 0;
  for (const auto& figure : gradient.figures) {
    for (const PointF& point : figure) {
      sumX += point.X;
      sumY += point.Y;
      ++count;
    }
  }
  if (count > 0) {
    gradient.center = {static_cast<REAL>(sumX / count), static_cast<REAL>(sumY / count)};
  }
  // One mesh patch per outline point, each drawn on its own.
  if (count > kMaxFillSegments) return ValueOverflow;
  gradient.surroundColors.assign(count, 0xFFFFFFFF);
  *polyGradient = new (std::nothrow) GpBrush(std::move(gradient));
  return *polyGradient == nullptr ? OutOfMemory : Ok;
}

Status GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color) {
  if (Status status = CheckStarted(); status != Ok) return status;
  PathGradient* gradient = BrushOfKind<PathGradient>(brush);
  if (gradient == nullptr) return InvalidParameter;
  gradient->centerColor = color;
  return Ok;
}

Status GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point) {
  if (Status status = CheckStarted(); status != Ok) return status;
  PathGradient* gradient = BrushOfKind<PathGradient>(brush);
  if (gradient == nullptr || point == nullptr || !detail::AllFinite({point->X, point->Y})) {
    return InvalidParameter;
  }
  gradient->center = *point;
  return Ok;
}

Status GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count) {
  if (Status status = CheckStarted(); status != Ok) return status;
  PathGradient* gradient = BrushOfKind<PathGradient>(brush);
  if (gradient == nullptr || count == nullptr) return InvalidParameter;
  *count = static_cast<INT>(gradient->surroundColors.size());
  return Ok;
}

Status GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* color,
                                                  INT* count) {
  if (Status status = CheckStarted(); status != Ok) return status;
  PathGradient* gradient = BrushOfKind<PathGradient>(brush);
  if (gradient == nullptr || color == nullptr || count == nullptr) return InvalidParameter;
  const auto points = static_cast<INT>(gradient->surroundColors.size());
  if (*count <= 0 || *count > points) return InvalidParameter;
  for (INT i = 0; i < points; ++i) gradient->surroundColors[i] = color[std::min(i, *count - 1)];
  return Ok;
}

}  // namespace Gdiplus
