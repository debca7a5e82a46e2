// Shapes: rectangles (Position) that can add their outline to a path as one closed figure.
// GShapeRect is the plain rectangle, GShapeRoundRect the rectangle with rounded corners.
// Shapes own no handle. Clone, CloneTransposed and CreatePath return objects the caller owns
// (deleted through their virtual destructors; a path deleted deletes its platform path).
#pragma once

#include "gauge/position.h"
#include "platform/gdiplus/gdiplus.h"

#pragma GCC visibility push(default)

namespace GaugeV3 {

class GShape : public Position {
 public:
  using Position::Position;

  virtual GShape* Clone() const = 0;
  // A new path (fill mode alternate) holding this shape's outline; a failed step's status is
  // the path's last status. Null when the path object cannot be allocated.
  virtual Gdiplus::GraphicsPath* CreatePath() const;
  // A copy with Width and Height exchanged; it keeps the top-left corner.
  virtual GShape* CloneTransposed() const;
  // Appends the outline as one closed figure and returns the status of the last step; every
  // failed step leaves its status in the path. A null path is refused with InvalidParameter.
  virtual Gdiplus::Status AddToPath(Gdiplus::GraphicsPath* path) const = 0;
};

class GShapeRect : public GShape {
 public:
  GShapeRect(float x, float y, float width, float height);
  explicit GShapeRect(const Gdiplus::RectF& rect);

  GShape* Clone() const override;
  Gdiplus::Status AddToPath(Gdiplus::GraphicsPath* path) const override;
};

// The corner radius is cornerPercent percent of the shorter side. Nothing limits it: above 50
// the corner arcs overlap and the outline crosses itself.
class GShapeRoundRect : public GShape {
 public:
  GShapeRoundRect(float x, float y, float width, float height, float cornerPercent);

  GShape* Clone() const override;
  // Four edges and four quarter arcs, clockwise on screen from the upper end of the right
  // edge, in one figure that is closed at the end.
  Gdiplus::Status AddToPath(Gdiplus::GraphicsPath* path) const override;

  float cornerPercent;
};

}  // namespace GaugeV3

#pragma GCC visibility pop
