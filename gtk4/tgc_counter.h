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
 * Assistive technologies read the number the wheels roll to as the widget's description.
 */
/**
 * TgcCounter:value:
 *
 * The number the wheels roll to. Its digits are those of the number printed with
 * #TgcCounter:decimal-count places, cut to the rightmost #TgcCounter:digit-count of them;
 * NaN and infinities are refused.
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
