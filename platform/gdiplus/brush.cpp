// Solid brushes, pens, and filling and stroking with them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <variant>

#include "platform/gdiplus/gp_objects.h"
#include "platform/gdiplus/picture_cache.h"

namespace Gdiplus {
namespace {

using PathPtr = std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)>;

// The path's elements to a key, field by field: a header leaves half of its element unset.
void AddPath(detail::PictureKey& key, const cairo_path_t& path) {
  for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
    const cairo_path_data_t& header = path.data[i];
    key.Add(header.header.type);
    key.Add(header.header.length);
    for (int point = 1; point < header.header.length; ++point) {
      key.Add(path.data[i + point].point.x);
      key.Add(path.data[i + point].point.y);
    }
  }
}

// Lays the fill of the current cairo path with the brush on from a remembered picture
// (picture_cache.h); false, with nothing drawn, where no picture can stand in for it. A fill is
// the same when its path, matrix, fill rule, antialiasing, target scale and brush are; path
// gradients are made for the device they fill and are always drawn.
bool FillFromPicture(GpGraphics& graphics, const GpBrush& brush) {
  if (std::holds_alternative<PathGradient>(brush.kind)) return false;
  const detail::PictureTarget* target = PictureTargetOf(graphics);
  if (target == nullptr) return false;
  cairo_t* cairo = graphics.cairo;
  const double scale = target->scale;
  const PathPtr path(cairo_copy_path(cairo), cairo_path_destroy);
  if (path->status != CAIRO_STATUS_SUCCESS) return false;
  const cairo_matrix_t& matrix = target->matrix;
  const cairo_fill_rule_t rule = cairo_get_fill_rule(cairo);
  const cairo_antialias_t antialias = cairo_get_antialias(cairo);
  detail::PictureKey key;
  key.Add('f');
  AddPath(key, *path);
  key.Add(matrix);
  key.Add(rule);
  key.Add(antialias);
  key.Add(scale);
  if (const auto* solid = std::get_if<SolidFill>(&brush.kind)) {
    key.Add(solid->color);
  } else {
    const auto& line = std::get<LineGradient>(brush.kind);
    key.Add(line.toUnitSquare);
    key.Add(line.start);
    key.Add(line.end);
    key.Add(line.extend);
    key.Add(line.color1);
    key.Add(line.color2);
    for (const auto& stop : line.blend) key.Add(stop);
  }

  // The device pixels the fill can touch, within the target: the box of the path's points,
  // since cairo's fill extents come out empty for some self-crossing paths that still light
  // pixels.
  cairo_identity_matrix(cairo);
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  cairo_path_extents(cairo, &x1, &y1, &x2, &y2);
  cairo_set_matrix(cairo, &matrix);
  const std::optional<detail::DeviceBox> box =
      detail::BoxWithinTarget(cairo, {x1 * scale, y1 * scale, x2 * scale, y2 * scale});
  if (!box) return false;
  return detail::LayRememberedPicture(cairo, *target, key, *box, [&](cairo_t* picture) {
    cairo_set_matrix(picture, &matrix);
    cairo_set_fill_rule(picture, rule);
    cairo_set_antialias(picture, antialias);
    cairo_append_path(picture, path.get());
    const PatternPtr pattern = brush.MakePattern(picture);
    cairo_set_source(picture, pattern.get());
    cairo_fill(picture);
    return true;
  });
}

// Lays the stroke of the current cairo path, one straight line set in device space with its
// line width and butt caps, on from a remembered picture; false, with nothing drawn, where no
// picture can stand in for it. A stroke is the same when its path, width, cap, antialiasing, target
// scale and colour are.
bool StrokeFromPicture(GpGraphics& graphics, ARGB color) {
  const detail::PictureTarget* target = PictureTargetOf(graphics);
  if (target == nullptr) return false;
  cairo_t* cairo = graphics.cairo;
  const PathPtr path(cairo_copy_path(cairo), cairo_path_destroy);
  if (path->status != CAIRO_STATUS_SUCCESS) return false;
  const double width = cairo_get_line_width(cairo);
  const cairo_line_cap_t cap = cairo_get_line_cap(cairo);
  const cairo_antialias_t antialias = cairo_get_antialias(cairo);
  const double scale = target->scale;
  detail::PictureKey key;
  key.Add('s');
  AddPath(key, *path);
  key.Add(width);
  key.Add(cap);
  key.Add(antialias);
  key.Add(scale);
  key.Add(color);
  // The box of the line's ends, widened by half the line's width and a device pixel to spare:
  // cairo's stroke extents of an aliased line can fall short of the pixels it lights.
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  cairo_path_extents(cairo, &x1, &y1, &x2, &y2);
  const double reach = width / 2.0 * scale + 1.0;
  const std::optional<detail::DeviceBox> box = detail::BoxWithinTarget(
      cairo, {x1 * scale - reach, y1 * scale - reach, x2 * scale + reach, y2 * scale + reach});
  if (!box) return false;
  return detail::LayRememberedPicture(cairo, *target, key, *box, [&](cairo_t* picture) {
    cairo_set_line_width(picture, width);
    cairo_set_line_cap(picture, cap);
    cairo_set_antialias(picture, antialias);
    cairo_append_path(picture, path.get());
    const PatternPtr pattern = SolidPattern(color);
    cairo_set_source(picture, pattern.get());
    cairo_stroke(picture);
    return true;
  });
}

// Fills the current cairo path with the brush; the caller has set up a DrawScope.
Status FillWith(GpGraphics& graphics, const GpBrush& brush) {
  if (FillFromPicture(graphics, brush)) return Ok;
  cairo_t* cairo = graphics.cairo;
  detail::ForgetContent(cairo_get_target(cairo));
  PatternPtr pattern = brush.MakePattern(cairo);
  if (pattern == nullptr) return ValueOverflow;
  cairo_set_source(cairo, pattern.get());
  cairo_fill(cairo);
  return Ok;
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
  if (StrokeFromPicture(*graphics, pen->color)) return Ok;
  detail::ForgetContent(cairo_get_target(cairo));
  PatternPtr pattern = SolidPattern(pen->color);
  cairo_set_source(cairo, pattern.get());
  cairo_stroke(cairo);
  return Ok;
}

Status GdipDeletePen(GpPen* pen) {
  if (Status status = CheckHandle(pen); status != Ok) return status;
  delete pen;
  return Ok;
}

}  // namespace Gdiplus
