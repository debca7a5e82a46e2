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
#include <variant>
#include <vector>

#include "platform/gdiplus/gdiplus_flat.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/device_context.h"

namespace Gdiplus {

using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

namespace detail {

void CountObject(Testing::ObjectKind kind, int delta);

template <Testing::ObjectKind Kind>
struct Counted {
  Counted() { CountObject(Kind, +1); }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  ~Counted() { CountObject(Kind, -1); }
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
  SmoothingMode smoothing = SmoothingModeNone;
  InterpolationMode interpolation = InterpolationModeBilinear;
  TextRenderingHint textRenderingHint = TextRenderingHintSystemDefault;
  DeviceContext deviceContext;  // what GdipGetDC lends
  bool deviceContextLent = false;
};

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

struct GpImage : detail::Counted<Testing::ObjectKind::Bitmap> {
  SurfacePtr surface{nullptr, cairo_surface_destroy};  // ARGB32, premultiplied
  UINT width = 0;                                      // in pixels, as the image reports them
  UINT height = 0;
};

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
};

struct SolidFill {
  ARGB color = 0;
};

struct GpBrush : detail::Counted<Testing::ObjectKind::Brush> {
  std::variant<SolidFill> kind;

  // A cairo source for filling in the current user space of `cairo`.
  PatternPtr MakePattern(cairo_t* cairo) const;
};

struct GpPen : detail::Counted<Testing::ObjectKind::Pen> {
  ARGB color = 0;
  REAL width = 1.0f;
  Unit unit = UnitWorld;
};

// The cairo source for an ARGB colour.
PatternPtr SolidPattern(ARGB color);

// The status of using `graphics` at all: GdiplusNotInitialized, InvalidParameter for null,
// ObjectBusy while its device context is lent, otherwise Ok.
Status CheckGraphics(const GpGraphics* graphics);
// As CheckGraphics, and NotImplemented for the desktop context, which has nothing to draw on.
Status CheckDrawable(const GpGraphics* graphics);

}  // namespace Gdiplus
