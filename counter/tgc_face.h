/* tgc_face: one call that paints a counter face into a cairo context, for a program that wants a
 * picture of a counter and nothing of the drawing library behind it.
 *
 * A plain C interface whose only names are its own and cairo's, so that it sits beside any
 * window system's headers (X11's <X11/Xlib.h> defines `Status` and `None`, which the drawing
 * library's C++ headers also name). It starts and ends the graphics functions itself and places
 * the wheels on the digits of the value, at rest: the picture render_face paints for the same
 * options.
 */
#pragma once

#include <cairo.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma GCC visibility push(default)

/* Whether a sign shows, in a cell before the wheels, which then show the value's magnitude. */
typedef enum {
  TGC_FACE_SIGN_HIDDEN = 0, /* no sign cell: the wheels alone, as the counter window shows */
  TGC_FACE_SIGN_NEGATIVE,   /* a minus for a negative value, blank for the others */
  TGC_FACE_SIGN_ALWAYS,     /* a minus for a negative value, a plus for the others */
} TgcFaceSign;

/* What stands between groups of three integer wheels. */
typedef enum {
  TGC_FACE_GROUPING_NONE = 0,
  TGC_FACE_GROUPING_LOCALE, /* the locale's group separator; a thin gap where it has none */
  TGC_FACE_GROUPING_GAP,    /* a thin gap */
} TgcFaceGrouping;

typedef struct {
  int style;         /* 0, 1 or 2 */
  int digit_count;   /* the wheels, 1 to 64 */
  int decimal_count; /* the decimal wheels among them, 0 to digit_count; -1 for the style's own */
  double value;      /* finite; beyond the wheels, they show its lowest places */
  TgcFaceSign sign;
  /* Between the integer and decimal wheels: NULL for no mark, "" for the locale's, or the mark
   * to show (UTF-8). */
  const char* decimal_mark;
  TgcFaceGrouping grouping;
  const char* prefix;      /* NULL or UTF-8, before the wheels (after the sign): "$" */
  const char* suffix;      /* NULL or UTF-8, after the wheels: " km" */
  int blank_leading_zeros; /* non-zero: the wheels left of the first significant digit blank */
} TgcFaceOptions;

/* Fills `options` with the defaults: style 0, six wheels, the style's decimal wheels, the value
 * 0, and every option of the number's writing off. */
void tgc_face_options_init(TgcFaceOptions* options);

/* Paints a face of `options` into the rectangle (x, y, width, height) of the context's user
 * space, over all of it; the locale's marks are those of the calling thread's LC_NUMERIC. The
 * wheels' strips are made at the device scale of the context's surface, so that a surface of
 * device scale 2 gets a face painted at its resolution. Returns 0 without painting anything when
 * an option is out of range, the value is not finite or the context is in an error state, 1
 * otherwise. */
int tgc_face_paint(cairo_t* cr, double x, double y, double width, double height,
                   const TgcFaceOptions* options);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif
