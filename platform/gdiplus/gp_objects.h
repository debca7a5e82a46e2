// What stands behind the handles of gdiplus_flat.h, and the checks every function shares.
// Internal to platform/gdiplus.
//
// Every object counts itself alive by kind (gdiplus_testing.h). Contexts keep their settings
// as data and apply them to cairo inside each drawing call, between cairo_save and
// cairo_restore, so that a cairo context lent by a device context is left as it was found.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/gdiplus/composer.h"
#include "platform/gdiplus/gdiplus_flat.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/device_context.h"

struct _PangoFontDescription;

namespace Gdiplus {

namespace detail {
class BitmapContent;
}  // namespace detail

using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

namespace detail {

void CountObject(Testing::ObjectKind kind, int delta);

// Counts the object alive while it exists; an object shared by the whole process (made once,
// never deleted by a caller) is left out of the counts.
template <Testing::ObjectKind Kind>
struct Counted {
  explicit Counted(bool counted = true) : counted_(counted) {
    if (counted_) CountObject(Kind, +1);
  }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  ~Counted() {
    if (counted_) CountObject(Kind, -1);
  }

 private:
  bool counted_;
};

bool Started();

// True when every value is a finite number. NaN and infinities never reach cairo.
bool AllFinite(std::initializer_list<double> values);

// cairo's own limit for an image side.
inline constexpr int kMaxImageSide = 32767;

}  // namespace detail

struct GpGraphics : detail::Counted<Testing::ObjectKind::Graphics> {
  cairo_t* cairo = nullptr;                // null for the desktop context, which draws nothing
  CairoPtr owned{nullptr, cairo_destroy};  // holds `cairo` when this context made it
  cairo_matrix_t base;                     // user-to-device matrix of the target at creation
  cairo_matrix_t world;                    // the world transform, applied before `base`
  // Device pixels per unit of the target's own space, each way: its surface's cairo device
  // scale, or the screen's for the desktop context. Bitmaps made for the context take it.
  double deviceScale = 1.0;
  SmoothingMode smoothing = SmoothingModeNone;
  InterpolationMode interpolation = InterpolationModeBilinear;
  TextRenderingHint textRenderingHint = TextRenderingHintSystemDefault;
  DeviceContext deviceContext;  // what GdipGetDC lends
  bool deviceContextLent = false;
  // The target as pictures see it (PictureTargetOf), and whether it still holds: a context that
  // made its own cairo context is only clipped or given another operator by whoever borrows its
  // device context, so it is read again only after a loan.
  std::optional<detail::PictureTarget> pictureTarget;
  bool pictureTargetRead = false;
  // What the target holds, when it is a bitmap's (shared with the bitmap); null otherwise.
  std::shared_ptr<detail::BitmapContent> content;
};

// The target of the context's drawings as pictures see it, with the matrix of the open
// DrawScope; null where pictures cannot stand in for drawing. Valid until the next call.
const detail::PictureTarget* PictureTargetOf(GpGraphics& graphics);

// A cairo_save/cairo_restore bracket that sets the context's world transform and smoothing.
class DrawScope {
 public:
  explicit DrawScope(GpGraphics& graphics);
  ~DrawScope();
  DrawScope(const DrawScope&) = delete;
  DrawScope& operator=(const DrawScope&) = delete;

 private:
  cairo_t* cairo_;
};

// The surface may hold more device pixels than the image reports: it then has a cairo device
// scale, so that drawing on it and drawing it somewhere both work in the reported pixels.
struct GpImage : detail::Counted<Testing::ObjectKind::Bitmap> {
  SurfacePtr surface{nullptr, cairo_surface_destroy};  // ARGB32, premultiplied
  UINT width = 0;                                      // in pixels, as the image reports them
  UINT height = 0;
  std::shared_ptr<detail::BitmapContent> content;  // what the surface holds (bitmap_content.h)
};

// cairo's scan conversion sorts a path's edges again at every sub-row where they cross, so a
// fill's time grows with the square of the segments that cross in the same rows: beyond this
// many a fill (or a path gradient's outline) would take seconds (bench/graphics_bench.cpp).
inline constexpr std::size_t kMaxFillSegments = 8192;

// A path is recorded, not drawn: its figures are replayed into cairo whenever it is used.
struct GpPath : detail::Counted<Testing::ObjectKind::Path> {
  struct Op {
    enum Kind { MoveTo, LineTo, CurveTo, Close } kind;
    double points[6];  // x, y pairs: one for MoveTo and LineTo, three for CurveTo
  };
  FillMode fillMode = FillModeAlternate;
  std::vector<Op> ops;
  bool figureOpen = false;  // whether the next line or arc joins the last point

  void Replay(cairo_t* cairo) const;
  // The figures as polygons, curves flattened to within a tenth of a unit.
  std::vector<std::vector<PointF>> Flatten() const;
};

struct SolidFill {
  ARGB color = 0;
};

struct LineGradient {
  // Maps user space onto the unit square of the gradient rectangle; `start` and `end` are
  // the ends of the ramp in that square.
  cairo_matrix_t toUnitSquare;
  double start[2];
  double end[2];
  cairo_extend_t extend;
  ARGB color1, color2;
  std::vector<std::pair<double, double>> blend;  // (position, factor), empty: straight ramp
};

struct PathGradient {
  // The flattened outline, figure by figure.
  std::vector<std::vector<PointF>> figures;
  std::vector<ARGB> surroundColors;  // one per outline point, in figure order
  PointF center;
  ARGB centerColor = 0xFFFFFFFF;
};

struct GpBrush : detail::Counted<Testing::ObjectKind::Brush> {
  using Kind = std::variant<SolidFill, LineGradient, PathGradient>;
  explicit GpBrush(Kind kind) : kind(std::move(kind)) {}

  Kind kind;

  // A cairo source for filling on `cairo`, in the user space of the coordinates the brush was
  // given; null when the brush's geometry on that context is beyond what cairo can draw in
  // reasonable time (the caller reports ValueOverflow and draws nothing).
  PatternPtr MakePattern(cairo_t* cairo) const;
};

struct GpPen : detail::Counted<Testing::ObjectKind::Pen> {
  ARGB color = 0;
  REAL width = 1.0f;
  Unit unit = UnitWorld;
};

struct GpMatrix : detail::Counted<Testing::ObjectKind::Matrix> {
  cairo_matrix_t matrix;  // identity when made
};

// pango stays out of this header: glib's TRUE and FALSE macros clash with the window
// system's constants wherever glib comes first.
struct FontDescriptionFree {
  void operator()(_PangoFontDescription* description) const;
};
using FontDescriptionPtr = std::unique_ptr<_PangoFontDescription, FontDescriptionFree>;

struct GpFont : detail::Counted<Testing::ObjectKind::Font> {
  FontDescriptionPtr description;  // family, weight, style and absolute size in pixels
};

struct GpStringFormat : detail::Counted<Testing::ObjectKind::StringFormat> {
  using Counted::Counted;
  StringAlignment align = StringAlignmentNear;
  StringAlignment lineAlign = StringAlignmentNear;
};

// The cairo sources for each kind of brush.
PatternPtr SolidPattern(ARGB color);
PatternPtr LinePattern(const LineGradient& gradient);
// Null when a point of the outline or the centre lies further than kMaxMeshExtent device
// pixels from the origin of `cairo`'s device space.
PatternPtr PathPattern(cairo_t* cairo, const PathGradient& gradient);

// The cairo device scale of a surface, or of the surface a context draws on: the x scale, as
// this substitute and its back ends only ever set equal scales.
double DeviceScaleOf(cairo_surface_t* surface);
double DeviceScaleOf(cairo_t* cairo);

// The status of using a handle given to a flat function: GdiplusNotInitialized before start-up,
// InvalidParameter for null, otherwise Ok.
template <class Object>
Status CheckHandle(const Object* handle) {
  if (!detail::Started()) return GdiplusNotInitialized;
  return handle == nullptr ? InvalidParameter : Ok;
}

// The first check of every function that makes an object for an out-pointer: clears the
// pointer, so that it is null after any failure, then gives GdiplusNotInitialized before
// start-up, InvalidParameter for a null out-pointer, otherwise Ok.
template <class Object>
Status BeginCreation(Object** out) {
  if (out != nullptr) *out = nullptr;
  if (!detail::Started()) return GdiplusNotInitialized;
  return out == nullptr ? InvalidParameter : Ok;
}

// The status of using `graphics` at all: GdiplusNotInitialized, InvalidParameter for null,
// ObjectBusy while its device context is lent, otherwise Ok.
Status CheckGraphics(const GpGraphics* graphics);
// As CheckGraphics, and NotImplemented for the desktop context, which has nothing to draw on.
Status CheckDrawable(const GpGraphics* graphics);

}  // namespace Gdiplus
