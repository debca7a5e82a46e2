// The flat 2-D graphics functions the drawing library calls, with the platform's names,
// argument orders and status values, drawn with cairo.
//
// Handles are opaque. Every function returns a Status and never dereferences a null handle or
// out-pointer (InvalidParameter). Arguments are checked before anything reaches cairo, whose
// errors are sticky: a call that fails leaves its context drawing as before. Creation
// functions set their out-pointer to null when they fail.
//
// The functions run on one thread at a time. What they remember between calls (pictures,
// laid-out texts, surfaces of bitmaps gone) belongs to the session of the open start-ups
// (gdiplus_startup.h) and is not guarded, nor are the cairo contexts and pango layouts it
// shares between calls. A program that draws from several threads makes its calls one after
// another, under one lock of its own.
#pragma once

#include <cstddef>

#include "platform/gdiplus/gdiplus_types.h"
#include "platform/win/win_types.h"

#pragma GCC visibility push(default)

namespace Gdiplus {

struct GpGraphics;
struct GpImage;
using GpBitmap = GpImage;  // the only kind of image
struct GpPath;
// The kinds of brush share one handle type. A function for one kind refuses the others with
// InvalidParameter.
struct GpBrush;
using GpSolidFill = GpBrush;
using GpLineGradient = GpBrush;
using GpPathGradient = GpBrush;
struct GpPen;
struct GpMatrix;
struct GpFont;
struct GpStringFormat;
using GpRectF = RectF;
using GpPointF = PointF;
struct GpImageAttributes;  // never made here; image drawing takes none

using DrawImageAbort = BOOL (*)(void* data);

// Memory for the objects that wrap handles. GdipAlloc gives null when memory runs out (or
// when a test asks it to, see gdiplus_testing.h).
void* GdipAlloc(std::size_t size);
void GdipFree(void* block);

// Contexts. A context made from a device context draws on the device context's cairo
// context, under the transform that context had when this one was made. Of the windows only
// the desktop has a context (other windows paint through device contexts: NotImplemented),
// and it draws nothing: it serves to make screen-compatible bitmaps.
Status GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
Status GdipCreateFromHWND(HWND hwnd, GpGraphics** graphics);
Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
Status GdipDeleteGraphics(GpGraphics* graphics);
// Lends the context's device context until GdipReleaseDC; meanwhile every other call on the
// context returns ObjectBusy.
Status GdipGetDC(GpGraphics* graphics, HDC* hdc);
Status GdipReleaseDC(GpGraphics* graphics, HDC hdc);

// Settings. Default, HighSpeed and None draw aliased; HighQuality, AntiAlias and
// AntiAlias8x8 antialiased. Default reads back as None and HighQuality as AntiAlias.
Status GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
Status GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode);
Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
Status GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* hint);
Status GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint);

// Bitmaps: 32-bit ARGB with alpha, starting fully transparent. A side must be 1 to 32767.
Status GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* target, GpBitmap** bitmap);
Status GdipGetImageWidth(GpImage* image, UINT* width);
Status GdipGetImageHeight(GpImage* image, UINT* height);
Status GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width,
                         REAL height);
// Only UnitPixel sources, without image attributes or abort callback, are supported. A bitmap
// is not drawn on a context on itself: ObjectBusy, as it is in use as the target.
Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty,
                             REAL dstwidth, REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth,
                             REAL srcheight, Unit srcUnit, const GpImageAttributes* imageAttributes,
                             DrawImageAbort callback, void* callbackData);
Status GdipDisposeImage(GpImage* image);

// Paths. Arcs take their bounding box and angles in degrees, clockwise from +x. A line or
// arc joins the open figure with a straight line, or starts a new figure after a close or a
// rectangle; a rectangle is a closed figure of its own. Zero-size rectangles and arcs add
// nothing.
Status GdipCreatePath(FillMode fillMode, GpPath** path);
Status GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
Status GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
Status GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                      REAL sweepAngle);
Status GdipClosePathFigure(GpPath* path);
// A path of more than 8192 segments (lines, curves of arcs, closes and figure starts) is refused
// with ValueOverflow: where they cross, the time to fill grows with the square of their number.
Status GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
Status GdipDeletePath(GpPath* path);

// Brushes and pens. Colours are ARGB, alpha in the top byte.
Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
Status GdipDeleteBrush(GpBrush* brush);
Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                         REAL height);
// UnitWorld widths follow the world transform, UnitPixel widths do not. A line is never
// thinner than one device pixel.
Status GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen);
Status GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
Status GdipDeletePen(GpPen* pen);

// Linear gradients run across `rect`: Horizontal from its left edge to its right edge,
// Vertical from top to bottom, ForwardDiagonal from the top-left corner to the bottom-right
// and BackwardDiagonal from the top-right to the bottom-left, the position along a diagonal
// being the mean of the horizontal and vertical fractions. WrapModeTile repeats the ramp
// beyond the rectangle, the flip modes mirror it, WrapModeClamp holds the end colours.
Status GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2,
                                   LinearGradientMode mode, WrapMode wrapMode,
                                   GpLineGradient** lineGradient);
// The colour at position p is color1 + (color2 - color1) * factor(p), with factor linear
// between the given positions, which rise from 0 to 1.
Status GdipSetLineBlend(GpLineGradient* brush, const REAL* blend, const REAL* positions, INT count);
// A gradient from a centre point to the outline of a path (flattened into points): the
// centre colour at the centre, each outline point's surround colour at that point. An outline
// of more than 8192 points is refused with ValueOverflow.
Status GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** polyGradient);
Status GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color);
Status GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point);
Status GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count);
// Gives the first *count outline points their colours; the points beyond take the last one.
Status GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* color,
                                                  INT* count);

// Matrices: affine transforms. Angles are degrees, clockwise on screen (y grows downwards).
// Append applies the new operation after the matrix, Prepend before it.
Status GdipCreateMatrix(GpMatrix** matrix);
Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix);
Status GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, MatrixOrder order);
Status GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order);
// m11, m12, m21, m22, dx, dy: a point (x, y) maps to (m11 x + m21 y + dx, m12 x + m22 y + dy).
Status GdipGetMatrixElements(const GpMatrix* matrix, REAL* matrixOut);
Status GdipDeleteMatrix(GpMatrix* matrix);
// The world transform maps the coordinates given to the context's calls onto the target;
// a matrix that cannot be inverted is refused.
Status GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
Status GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);

// Fonts. A positive lfHeight is the cell height (ascent + descent) in pixels, a negative one
// the em height, 0 a default size. Face names are matched through fontconfig, so a missing
// face falls back to a similar one. Text follows the world transform.
Status GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font);
Status GdipDeleteFont(GpFont* font);

// String formats. The generic typographic format is shared by the whole process: it is
// copied, never changed or deleted. It adds no padding, and a measured string's width leaves
// out trailing spaces.
Status GdipStringFormatGetGenericTypographic(GpStringFormat** format);
Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** newFormat);
Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
Status GdipDeleteStringFormat(GpStringFormat* format);

// Text is laid out in `layoutRect` by the format's alignments and never clipped. A width of 0
// keeps it on one line and places it starting at X (Near), centred on X (Center) or ending at
// X (Far); a wider rectangle wraps it and places it inside. Heights work the same way
// vertically. `length` -1 reads up to the terminator. codepointsFitted and linesFilled may be
// null. Texts longer than 16384 characters (UTF-16 units), or 2048 when the rectangle wraps
// them, are refused with ValueOverflow: pango's time grows faster than the text.
Status GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                      const RectF* layoutRect, const GpStringFormat* stringFormat,
                      const GpBrush* brush);
Status GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                         const RectF* layoutRect, const GpStringFormat* stringFormat,
                         RectF* boundingBox, INT* codepointsFitted, INT* linesFilled);

}  // namespace Gdiplus

#pragma GCC visibility pop
