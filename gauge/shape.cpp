/*
 * Builds platform paths from rectangle shapes. CreatePath makes an empty path and lets the virtual
 * AddToPath of the concrete shape append the outline, so a new shape needs just Clone and
 * AddToPath.
 */
#include "gauge/shape.h"

#include <algorithm>
#include <utility>

namespace GaugeV3 {

using namespace Gdiplus;

GraphicsPath* GShape::CreatePath() const {
  GraphicsPath* path = new GraphicsPath;
  if (path == nullptr) return nullptr;
  path->SetStatus(GdipCreatePath(FillModeAlternate, &path->handle));
  // The returned status can be dropped because the path records it; callers check the path's
  // status as well as null.
  AddToPath(path);
  return path;
}

GShape* GShape::CloneTransposed() const {
  GShape* copy = Clone();
  // An 80 x 20 shape becomes 20 x 80; Clone keeps the concrete type.
  if (copy != nullptr) std::swap(copy->Width, copy->Height);
  return copy;
}

GShapeRect::GShapeRect(float x, float y, float width, float height) : GShape(x, y, width, height) {}

GShapeRect::GShapeRect(const RectF& rect) : GShape(rect) {}

GShape* GShapeRect::Clone() const { return new GShapeRect(*this); }

Status GShapeRect::AddToPath(GraphicsPath* path) const {
  if (path == nullptr) return InvalidParameter;
  return path->SetStatus(GdipAddPathRectangle(path->handle, X, Y, Width, Height));
}

GShapeRoundRect::GShapeRoundRect(float x, float y, float width, float height, float cornerPercent)
    : GShape(x, y, width, height), cornerPercent(cornerPercent) {}

GShape* GShapeRoundRect::Clone() const { return new GShapeRoundRect(*this); }

Status GShapeRoundRect::AddToPath(GraphicsPath* path) const {
  if (path == nullptr) return InvalidParameter;
  const float m = std::min(Width, Height);
  // A 100 x 40 shape with 25 percent gets radius 10.
  const float r = static_cast<float>(static_cast<double>(cornerPercent) * m / 100.0);
  const float d = 2.0f * r;
  const float right = X + Width;
  const float bottom = Y + Height;
  GpPath* p = path->handle;
  path->SetStatus(GdipAddPathLine(p, right, Y + r, right, bottom - r));
  // Each arc starts where the line before it ended: with that shape at (0, 0), this one runs from
  // (100, 30) to (90, 40).
  path->SetStatus(GdipAddPathArc(p, right - d, bottom - d, d, d, 0.0f, 90.0f));
  path->SetStatus(GdipAddPathLine(p, right - r, bottom, X + r, bottom));
  path->SetStatus(GdipAddPathArc(p, X, bottom - d, d, d, 90.0f, 90.0f));
  path->SetStatus(GdipAddPathLine(p, X, bottom - r, X, Y + r));
  path->SetStatus(GdipAddPathArc(p, X, Y, d, d, 180.0f, 90.0f));
  path->SetStatus(GdipAddPathLine(p, X + r, Y, right - r, Y));
  path->SetStatus(GdipAddPathArc(p, right - d, Y, d, d, 270.0f, 90.0f));
  // The last arc already ends at the starting point; closing joins the ends and makes later
  // additions start a new figure.
  return path->SetStatus(GdipClosePathFigure(p));
}

}  // namespace GaugeV3
