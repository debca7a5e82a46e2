/* TgcCounter: the gauge counter as a GTK 4 widget, for any GTK 4 program's widget tree.
 *
 * A row of digit wheels that roll forwards, through 9 to 0, to each new value, painted with the
 * same face painter and animated by the same steps as the counter window. The style and the
 * number of wheels are fixed when the widget is made; the value and the step can change at any
 * time. A plain C interface, so that the widget can be used from C and C++ and, through
 * GObject-Introspection (namespace Tgc), from Python, JavaScript, Vala or Rust.
 */
#pragma once

#include <gtk/gtk.h>

G_BEGIN_DECLS

#if defined(TGC_GTK4_COMPILATION)
#define TGC_GTK4_API __attribute__((visibility("default")))
#else
#define TGC_GTK4_API
#endif

/**
 * TgcCounterStyle:
 * @TGC_COUNTER_STYLE_SEPARATED: square cells apart, with a line in every gap
 * @TGC_COUNTER_STYLE_RED_DECIMALS: square cells side by side, with two decimal wheels on red
 *   drums
 * @TGC_COUNTER_STYLE_ROUNDED: rounded and antialiased, cells side by side
 *
 * The looks of a counter's face. Their values are the style numbers 0, 1 and 2, which C callers
 * may pass as they are.
 */
typedef enum {
  TGC_COUNTER_STYLE_SEPARATED = 0,
  TGC_COUNTER_STYLE_RED_DECIMALS = 1,
  TGC_COUNTER_STYLE_ROUNDED = 2,
} TgcCounterStyle;

#define TGC_TYPE_COUNTER_STYLE (tgc_counter_style_get_type())
TGC_GTK4_API
GType tgc_counter_style_get_type(void) G_GNUC_CONST;

/**
 * TgcCounterSign:
 * @TGC_COUNTER_SIGN_HIDDEN: no sign cell: the wheels alone, whose digits are those of the value
 *   as printed (a negative value's minus takes no wheel of its own and shows as a 0 or not at all)
 * @TGC_COUNTER_SIGN_NEGATIVE: a sign cell before the wheels, showing a minus for a negative
 *   value and nothing for the others; the wheels show the magnitude
 * @TGC_COUNTER_SIGN_ALWAYS: as %TGC_COUNTER_SIGN_NEGATIVE, with a plus for the others
 *
 * Whether a counter's face shows the value's sign. A value whose wheels all show 0 (-0.01 on one
 * decimal wheel) shows no minus.
 */
typedef enum {
  TGC_COUNTER_SIGN_HIDDEN = 0,
  TGC_COUNTER_SIGN_NEGATIVE = 1,
  TGC_COUNTER_SIGN_ALWAYS = 2,
} TgcCounterSign;

#define TGC_TYPE_COUNTER_SIGN (tgc_counter_sign_get_type())
TGC_GTK4_API
GType tgc_counter_sign_get_type(void) G_GNUC_CONST;

/**
 * TgcCounterGrouping:
 * @TGC_COUNTER_GROUPING_NONE: the integer wheels side by side
 * @TGC_COUNTER_GROUPING_LOCALE: the locale's group separator ("," in English, "." in German), or
 *   a thin gap where the locale has none (C, POSIX)
 * @TGC_COUNTER_GROUPING_GAP: a thin gap
 *
 * What stands between groups of three integer wheels, counted from the units wheel.
 */
typedef enum {
  TGC_COUNTER_GROUPING_NONE = 0,
  TGC_COUNTER_GROUPING_LOCALE = 1,
  TGC_COUNTER_GROUPING_GAP = 2,
} TgcCounterGrouping;

#define TGC_TYPE_COUNTER_GROUPING (tgc_counter_grouping_get_type())
TGC_GTK4_API
GType tgc_counter_grouping_get_type(void) G_GNUC_CONST;

#define TGC_TYPE_COUNTER (tgc_counter_get_type())

/**
 * TgcCounter:
 *
 * An odometer-style counter: a row of digit wheels that roll forwards to each new value.
 *
 * Set #TgcCounter:value and the wheels roll there by themselves, one step every 60 ms at most,
 * each moving wheel turning #TgcCounter:step digits per step; #TgcCounter::rested tells when
 * every wheel has arrived. Where the desktop turns animations off
 * (#GtkSettings:gtk-enable-animations), a new value shows at once, in one step. The wheels move
 * on the frame clock, only while the widget is mapped and a wheel has still to move: at rest the
 * widget asks for no frames and wakes nothing.
 *
 * #TgcCounter:style, #TgcCounter:digit-count and #TgcCounter:decimal-count are fixed when the
 * widget is made. Its natural size is 54 pixels per wheel by 52 (324 × 52 for six wheels), and
 * it paints its face at whatever size it is given, at the screen's scale.
 *
 * The number can be written as people write it, in cells of the face before, between and after
 * the wheels, each in the style's digit colour on its digit area: #TgcCounter:sign,
 * #TgcCounter:decimal-mark, #TgcCounter:grouping, #TgcCounter:prefix, #TgcCounter:suffix and
 * #TgcCounter:leading-zeros. All are off by default, which shows the wheels alone, and can change
 * at any time; their cells take their width from the wheels'. The locale's marks are read when a
 * property is set (GTK sets the locale from the environment as it starts).
 *
 * Assistive technologies read the number the wheels roll to as the widget's description, written
 * as the face writes it but with the locale's marks, without leading zeros and with a minus
 * sign: "−1,234.50 km".
 */
/**
 * TgcCounter:sign:
 *
 * Whether a sign shows, in a cell before the wheels. It follows the value at once, while the
 * wheels roll (always forwards) to the new digits.
 */

/**
 * TgcCounter:decimal-mark:
 *
 * The mark shown between the integer and the decimal wheels: %NULL, the default, for none, an
 * empty text for the locale's (LC_NUMERIC), or the mark itself (UTF-8).
 */

/**
 * TgcCounter:grouping:
 *
 * What stands between groups of three integer wheels.
 */

/**
 * TgcCounter:prefix:
 *
 * A short text shown in a cell before the wheels, after the sign: "$". Empty, the default, for
 * none.
 */

/**
 * TgcCounter:suffix:
 *
 * A short text shown in a cell after the wheels: " km", "%". Empty, the default, for none.
 */

/**
 * TgcCounter:leading-zeros:
 *
 * Whether the integer wheels left of the first significant digit show their 0. %FALSE leaves
 * them blank (the units wheel always shows its digit), and hides the group separators between
 * them; a digit then rolls up into a blank wheel as it becomes significant, and a wheel that
 * rolls on to a leading 0 brings up a blank.
 */
/**
 * TgcCounter:value:
 *
 * The number the wheels roll to. Its digits are those of the number (or, with a
 * #TgcCounter:sign, of its magnitude) printed with #TgcCounter:decimal-count places, cut to the
 * rightmost #TgcCounter:digit-count of them, which #TgcCounter::overflowed tells; NaN and
 * infinities are refused.
 */

/**
 * TgcCounter:step:
 *
 * How many digits a moving wheel turns per animation step: finite and at least 0.001, so that a
 * wheel's full turn of ten digits takes 10,000 steps at most, ten minutes at one step every 60 ms.
 */

/**
 * TgcCounter:style:
 *
 * The face's look, fixed when the widget is made.
 */

/**
 * TgcCounter:digit-count:
 *
 * The number of wheels, 1 to 64, fixed when the widget is made.
 */

/**
 * TgcCounter:decimal-count:
 *
 * How many of the rightmost wheels show decimal places, 0 to #TgcCounter:digit-count, fixed
 * when the widget is made; -1, the default, for the style's own: one, or two in
 * %TGC_COUNTER_STYLE_RED_DECIMALS (one on a one-wheel counter). That style always shows its own
 * and warns of any other count given.
 */

/**
 * TgcCounter::rested:
 * @self: the counter
 *
 * Every wheel has arrived at the digit it was rolling to. Emitted once each time the wheels come
 * to rest after a new value, whether or not they had to move.
 */

/**
 * TgcCounter::overflowed:
 * @self: the counter
 *
 * The value just set (or the value under a new #TgcCounter:sign) has more integer places than
 * there are integer wheels: the wheels roll to its lowest places, as an odometer does, and the
 * description says what they show. A host that would rather show the largest number the wheels
 * hold sets that value instead.
 */
TGC_GTK4_API
G_DECLARE_FINAL_TYPE(TgcCounter, tgc_counter, TGC, COUNTER, GtkWidget)

/**
 * tgc_counter_new:
 * @style: the face's look
 *
 * Makes a counter of six wheels, one of them decimal (two in %TGC_COUNTER_STYLE_RED_DECIMALS),
 * at 0.
 * Other wheel counts are set as construct properties with g_object_new().
 *
 * Returns: (transfer floating): a new #TgcCounter
 */
TGC_GTK4_API
GtkWidget* tgc_counter_new(TgcCounterStyle style);

/**
 * tgc_counter_get_value:
 * @self: a #TgcCounter
 *
 * Returns: the value the wheels roll to
 */
TGC_GTK4_API
double tgc_counter_get_value(TgcCounter* self);

/**
 * tgc_counter_set_value:
 * @self: a #TgcCounter
 * @value: a finite number
 *
 * Sets the value the wheels roll to. NaN and infinities are refused with a critical warning.
 */
TGC_GTK4_API
void tgc_counter_set_value(TgcCounter* self, double value);

/**
 * tgc_counter_get_step:
 * @self: a #TgcCounter
 *
 * Returns: how many digits a moving wheel turns per animation step
 */
TGC_GTK4_API
double tgc_counter_get_step(TgcCounter* self);

/**
 * tgc_counter_set_step:
 * @self: a #TgcCounter
 * @step: digits per animation step, a finite number of at least 0.001
 *
 * Sets how fast the wheels roll. Anything else is refused with a critical warning.
 */
TGC_GTK4_API
void tgc_counter_set_step(TgcCounter* self, double step);

/**
 * tgc_counter_get_style:
 * @self: a #TgcCounter
 *
 * Returns: the face's look
 */
TGC_GTK4_API
TgcCounterStyle tgc_counter_get_style(TgcCounter* self);

/**
 * tgc_counter_get_digit_count:
 * @self: a #TgcCounter
 *
 * Returns: the number of wheels
 */
TGC_GTK4_API
int tgc_counter_get_digit_count(TgcCounter* self);

/**
 * tgc_counter_get_decimal_count:
 * @self: a #TgcCounter
 *
 * Returns: how many of the rightmost wheels show decimal places
 */
TGC_GTK4_API
int tgc_counter_get_decimal_count(TgcCounter* self);

G_END_DECLS
