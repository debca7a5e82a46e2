// Solid brushes, pens, and filling and stroking with them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <variant>

#include "platform/gdiplus/door.h"
#include "platform/gdiplus/gp_objects.h"

namespace Gdiplus {
namespace {

// The fill of the current cairo path with the brush, as the door's recipe describes it on a
// target pictures may stand in for; path gradients are made for the device they fill and are
// always drawn.
std::optional<detail::Described> DescribeFill(GpGraphics& graphics, const GpBrush& brush,
                                              const detail::PictureTarget& target) {
  if (std::holds_alternative<PathGradient>(brush.kind)) return std::nullopt;
  cairo_t* cairo = graphics.cairo;
  const double scale = target.scale;
  detail::PathKey path(cairo_copy_path(cairo));
  if (path.Path().status != CAIRO_STATUS_SUCCESS) return std::nullopt;
  const cairo_matrix_t& matrix = target.matrix;
  const auto* solid = std::get_if<SolidFill>(&brush.kind);
  const auto* gradient = std::get_if<LineGradient>(&brush.kind);
  // The device pixels the fill can touch, within the target: the box of the path's points,
  // since cairo's fill extents come out empty for some self-crossing paths that still light
  // pixels.
  cairo_identity_matrix(cairo);
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  cairo_path_extents(cairo, &x1, &y1, &x2, &y2);
  cairo_set_matrix(cairo, &matrix);
  const std::optional<detail::DeviceBox> box =
      detail::BoxWithinTarget(cairo, {x1 * scale, y1 * scale, x2 * scale, y2 * scale});
  if (!box) return std::nullopt;
  std::optional<detail::Described> described = detail::Describe<detail::FillKey>(
      *box, std::move(path), matrix, cairo_get_fill_rule(cairo), cairo_get_antialias(cairo), scale,
      solid != nullptr ? solid->color : ARGB{0},
      gradient != nullptr ? std::optional(*gradient) : std::nullopt, *box);
  described->fromOrigin = gradient != nullptr;
  described->opaqueColour = solid != nullptr && solid->color >> 24 == 0xFF;
  return described;
}

// Fills the current cairo path with the brush; the caller has set up a DrawScope.
Status FillWith(GpGraphics& graphics, const GpBrush& brush) {
  return detail::DrawThroughDoor(graphics, {[&](const detail::PictureTarget& target) {
                                              return DescribeFill(graphics, brush, target);
                                            },
                                            [&](cairo_t* cairo) {
                                              PatternPtr pattern = brush.MakePattern(cairo);
                                              if (pattern == nullptr) return ValueOverflow;
                                              cairo_set_source(cairo, pattern.get());
                                              cairo_fill(cairo);
                                              return Ok;
                                            }});
}

}  // namespace

PatternPtr SolidPattern(ARGB color) {
  return PatternPtr(
      cairo_pattern_create_rgba(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                (color & 0xFF) / 255.0, ((color >> 24) & 0xFF) / 255.0),
      cairo_pattern_destroy);
}

PatternPtr GpBrush::MakePattern(cairo_t* cairo) const {
  if (const auto* solid = std::get_if<SolidFill>(&kind)) return SolidPattern(solid->color);
  if (const auto* line = std::get_if<LineGradient>(&kind)) return LinePattern(*line);
  return PathPattern(cairo, std::get<PathGradient>(kind));
}

Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  if (Status status = BeginCreation(brush); status != Ok) return status;
  *brush = new (std::nothrow) GpBrush(SolidFill{color});
  if (*brush == nullptr) return OutOfMemory;
  return Ok;
}

Status GdipDeleteBrush(GpBrush* brush) {
  if (Status status = CheckHandle(brush); status != Ok) return status;
  delete brush;
  return Ok;
}

Status GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
  if (Status status = CheckDrawable(graphics); status != Ok) return status;
  if (brush == nullptr || path == nullptr) return InvalidParameter;
  if (path->ops.size() > kMaxFillSegments) return ValueOverflow;
  DrawScope scope(*graphics);
  cairo_set_fill_rule(graphics->cairo, path->fillMode == FillModeWinding
                                           ? CAIRO_FILL_RULE_WINDING
                                           : CAIRO_FILL_RULE_EVEN_ODD);
  path->Replay(graphics->cairo);
  return FillWith(*graphics, *brush);
}

Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                         REAL height) {
  if (Status status = CheckDrawable(graphics); status != Ok) return status;
  if (brush == nullptr) return InvalidParameter;
  if (!detail::AllFinite({x, y, width, height})) return InvalidParameter;
  DrawScope scope(*graphics);
  cairo_rectangle(graphics->cairo, x, y, width, height);
  return FillWith(*graphics, *brush);
}

Status GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen) {
  if (Status status = BeginCreation(pen); status != Ok) return status;
  if (!detail::AllFinite({width}) || width < 0.0f) return InvalidParameter;
  if (unit != UnitWorld && unit != UnitPixel) return NotImplemented;
  *pen = new (std::nothrow) GpPen;
  if (*pen == nullptr) return OutOfMemory;
  (*pen)->color = color;
  (*pen)->width = width;
  (*pen)->unit = unit;
  return Ok;
}

Status GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (Status status = CheckDrawable(graphics); status != Ok) return status;
  if (pen == nullptr) return InvalidParameter;
  if (!detail::AllFinite({x1, y1, x2, y2})) return InvalidParameter;
  DrawScope scope(*graphics);
  cairo_t* cairo = graphics->cairo;
  cairo_move_to(cairo, x1, y1);
  cairo_line_to(cairo, x2, y2);
  // The path is fixed in device space now; the width is measured in device pixels from here.
  double width = pen->width;
  if (pen->unit == UnitWorld) {
    double dx = width, dy = 0.0;
    cairo_user_to_device_distance(cairo, &dx, &dy);
    width = std::hypot(dx, dy);
  }
  cairo_identity_matrix(cairo);
  cairo_set_line_width(cairo, std::max(width, 1.0));
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
  const ARGB color = pen->color;
  // A stroke is remembered by its path, width, cap, antialiasing, target scale and colour.
  auto describe = [&](const detail::PictureTarget& target) -> std::optional<detail::Described> {
    detail::PathKey path(cairo_copy_path(cairo));
    if (path.Path().status != CAIRO_STATUS_SUCCESS) return std::nullopt;
    const double lineWidth = cairo_get_line_width(cairo);
    const double scale = target.scale;
    // The box of the line's ends, widened by half the line's width and a device pixel to
    // spare: cairo's stroke extents of an aliased line can fall short of the pixels it lights.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    cairo_path_extents(cairo, &x1, &y1, &x2, &y2);
    const double reach = lineWidth / 2.0 * scale + 1.0;
    const std::optional<detail::DeviceBox> box = detail::BoxWithinTarget(
        cairo, {x1 * scale - reach, y1 * scale - reach, x2 * scale + reach, y2 * scale + reach});
    if (!box) return std::nullopt;
    std::optional<detail::Described> described = detail::Describe<detail::StrokeKey>(
        *box, std::move(path), lineWidth, cairo_get_line_cap(cairo), cairo_get_antialias(cairo),
        scale, color, *box);
    described->opaqueColour = color >> 24 == 0xFF;
    return described;
  };
  return detail::DrawThroughDoor(*graphics, {describe, [&](cairo_t* on) {
                                               PatternPtr pattern = SolidPattern(color);
                                               cairo_set_source(on, pattern.get());
                                               cairo_stroke(on);
                                               return Ok;
                                             }});
}

Status GdipDeletePen(GpPen* pen) {
  if (Status status = CheckHandle(pen); status != Ok) return status;
  delete pen;
  return Ok;
}

}  // namespace Gdiplus
