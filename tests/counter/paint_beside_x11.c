/* The one-call painter's header after X11's, whose Status and None macros would break the
 * drawing library's headers: this file compiles as C only if the header names nothing of them. */
#include <X11/Xlib.h>

#include "counter/tgc_face.h"

/* Paints -1234.5 on seven wheels, two of them decimal, with a sign, ".", thin gaps, "$" and
 * blank leading zeros, in `style`; a style below 0 asks for no wheels at all, which is refused. */
int PaintBesideX11(cairo_t* cr, int style) {
  TgcFaceOptions options;
  tgc_face_options_init(&options);
  options.style = style;
  options.digit_count = style < 0 ? 0 : 7;
  options.decimal_count = 2;
  options.value = -1234.5;
  options.sign = TGC_FACE_SIGN_NEGATIVE;
  options.decimal_mark = ".";
  options.grouping = TGC_FACE_GROUPING_GAP;
  options.prefix = "$";
  options.blank_leading_zeros = 1;
  return tgc_face_paint(cr, 0.0, 0.0, 420.0, 52.0, &options);
}
