// Paths: figures recorded as cairo-like operations, replayed into cairo when used.
#include <cmath>
#include <new>
#include <numbers>

#include "platform/gdiplus/gp_objects.h"

namespace Gdiplus {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Begins a new figure at (x, y), or joins the open figure to it with a line.
void JoinOrStart(GpPath& path, double x, double y) {
  const auto kind = path.figureOpen ? GpPath::Op::LineTo : GpPath::Op::MoveTo;
  path.ops.push_back({kind, {x, y}});
  path.figureOpen = true;
}

// For an ellipse with half-axes a and b, the parameter t whose point lies at polar angle
// theta: atan2(a sin theta, b cos theta), unwrapped to stay within a quarter turn of theta so
// that it grows continuously with theta.
double ParameterOfAngle(double theta, double a, double b) {
  const double t = std::atan2(a * std::sin(theta), b * std::cos(theta));
  return theta + std::remainder(t - theta, 2.0 * std::numbers::pi);
}

}  // namespace

void GpPath::Replay(cairo_t* cairo) const {
  for (const Op& op : ops) {
    const double* p = op.points;
    switch (op.kind) {
      case Op::MoveTo:
        cairo_move_to(cairo, p[0], p[1]);
        break;
      case Op::LineTo:
        cairo_line_to(cairo, p[0], p[1]);
        break;
      case Op::CurveTo:
        cairo_curve_to(cairo, p[0], p[1], p[2], p[3], p[4], p[5]);
        break;
      case Op::Close:
        cairo_close_path(cairo);
        break;
    }
  }
}

std::vector<std::vector<PointF>> GpPath::Flatten() const {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), cairo_surface_destroy);
  CairoPtr cairo(cairo_create(surface.get()), cairo_destroy);
  Replay(cairo.get());
  std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)> flat(
      cairo_copy_path_flat(cairo.get()), cairo_path_destroy);
  std::vector<std::vector<PointF>> figures;
  for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
    const cairo_path_data_t& data = flat->data[i];
    if (data.header.type == CAIRO_PATH_MOVE_TO) figures.emplace_back();
    if (data.header.type == CAIRO_PATH_MOVE_TO || data.header.type == CAIRO_PATH_LINE_TO) {
      const cairo_path_data_t& point = flat->data[i + 1];
      figures.back().push_back(
          {static_cast<REAL>(point.point.x), static_cast<REAL>(point.point.y)});
    }
  }
  // cairo begins a figure of one point after every close; such figures outline nothing.
  std::erase_if(figures, [](const std::vector<PointF>& figure) { return figure.size() < 2; });
  return figures;
}

Status GdipCreatePath(FillMode fillMode, GpPath** path) {
  if (Status status = BeginCreation(path); status != Ok) return status;
  if (fillMode != FillModeAlternate && fillMode != FillModeWinding) return InvalidParameter;
  GpPath* made = new (std::nothrow) GpPath;
  if (made == nullptr) return OutOfMemory;
  made->fillMode = fillMode;
  *path = made;
  return Ok;
}

Status GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  if (Status status = CheckHandle(path); status != Ok) return status;
  if (!detail::AllFinite({x, y, width, height})) return InvalidParameter;
  if (width == 0.0f || height == 0.0f) return Ok;
  const double right = static_cast<double>(x) + width;
  const double bottom = static_cast<double>(y) + height;
  path->ops.push_back({GpPath::Op::MoveTo, {x, y}});
  path->ops.push_back({GpPath::Op::LineTo, {right, static_cast<double>(y)}});
  path->ops.push_back({GpPath::Op::LineTo, {right, bottom}});
  path->ops.push_back({GpPath::Op::LineTo, {static_cast<double>(x), bottom}});
  path->ops.push_back({GpPath::Op::Close, {}});
  path->figureOpen = false;
  return Ok;
}

Status GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (Status status = CheckHandle(path); status != Ok) return status;
  if (!detail::AllFinite({x1, y1, x2, y2})) return InvalidParameter;
  JoinOrStart(*path, x1, y1);
  path->ops.push_back({GpPath::Op::LineTo, {x2, y2}});
  return Ok;
}

Status GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                      REAL sweepAngle) {
  if (Status status = CheckHandle(path); status != Ok) return status;
  if (!detail::AllFinite({x, y, width, height, startAngle, sweepAngle})) {
    return InvalidParameter;
  }
  if (width == 0.0f || height == 0.0f) return Ok;
  const double a = width / 2.0;
  const double b = height / 2.0;
  const double cx = x + a;
  const double cy = y + b;
  // More than a full turn draws the full ellipse once.
  const double sweep = std::fmax(-360.0, std::fmin(360.0, static_cast<double>(sweepAngle)));
  const double theta0 = startAngle * kRadiansPerDegree;
  const double t0 = ParameterOfAngle(theta0, std::fabs(a), std::fabs(b));
  const double t1 =
      ParameterOfAngle(theta0 + sweep * kRadiansPerDegree, std::fabs(a), std::fabs(b));
  JoinOrStart(*path, cx + a * std::cos(t0), cy + b * std::sin(t0));
  // Cubic Béziers of at most a quarter turn each, which keep the error far below a pixel.
  const int pieces =
      std::max(1, static_cast<int>(std::ceil(std::fabs(t1 - t0) / (std::numbers::pi / 2.0))));
  const double step = (t1 - t0) / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  for (int i = 0; i < pieces; ++i) {
    const double s = t0 + step * i;
    const double e = s + step;
    path->ops.push_back(
        {GpPath::Op::CurveTo,
         {cx + a * (std::cos(s) - k * std::sin(s)), cy + b * (std::sin(s) + k * std::cos(s)),
          cx + a * (std::cos(e) + k * std::sin(e)), cy + b * (std::sin(e) - k * std::cos(e)),
          cx + a * std::cos(e), cy + b * std::sin(e)}});
  }
  return Ok;
}

Status GdipClosePathFigure(GpPath* path) {
  if (Status status = CheckHandle(path); status != Ok) return status;
  if (path->figureOpen) path->ops.push_back({GpPath::Op::Close, {}});
  path->figureOpen = false;
  return Ok;
}

Status GdipDeletePath(GpPath* path) {
  if (Status status = CheckHandle(path); status != Ok) return status;
  delete path;
  return Ok;
}

}  // namespace Gdiplus
