#include "gtk4/tgc_counter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "counter/counter_state.h"
#include "counter/number_format.h"
#include "counter/wheel_animation.h"
#include "gtk4/composed_face.h"
#include "gtk4/counter_widget_testing.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_startup.h"
#include "platform/win/perf_counter.h"
#include "platform/win/system.h"

using namespace win;

namespace {

// The slowest step: a wheel's full turn of ten digits in 10,000 steps, ten minutes at one step
// every 60 ms. Slower, a counter would take hours or years to rest, which no reader waits for.
constexpr double kMinStep = 0.001;

// One natural wheel is 54 by 52 pixels: the proportions of the demo's faces.
constexpr int kNaturalWheelWidth = 54;
constexpr int kNaturalHeight = 52;
constexpr int kMaxDigitCount = 64;
// decimal-count's default: as many decimal wheels as the style has, CounterState's count where
// the style has none of its own.
constexpr int kStyleDecimalCount = -1;

// One counted start-up of the graphics functions, matched by its shutdown.
class GraphicsSession {
 public:
  GraphicsSession() {
    const Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  ~GraphicsSession() { Gdiplus::GdiplusShutdown(token_); }
  GraphicsSession(const GraphicsSession&) = delete;
  GraphicsSession& operator=(const GraphicsSession&) = delete;

 private:
  ULONG_PTR token_ = 0;
};

// A handler of a signal on an object that outlives the connection.
class SignalConnection {
 public:
  SignalConnection() = default;
  SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data)
      : instance_(instance), id_(g_signal_connect(instance, signal, callback, data)) {}
  ~SignalConnection() { Disconnect(); }
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(SignalConnection&& other) noexcept {
    Disconnect();
    instance_ = std::exchange(other.instance_, nullptr);
    id_ = std::exchange(other.id_, 0);
    return *this;
  }

 private:
  void Disconnect() {
    if (id_ != 0) g_signal_handler_disconnect(instance_, id_);
    id_ = 0;
  }
  gpointer instance_ = nullptr;
  gulong id_ = 0;
};

// A widget's tick callback that this object alone adds and removes.
class TickCallback {
 public:
  TickCallback() = default;
  ~TickCallback() { Stop(); }
  TickCallback(const TickCallback&) = delete;
  TickCallback& operator=(const TickCallback&) = delete;

  void Start(GtkWidget* widget, GtkTickCallback callback) {
    if (Running()) return;
    widget_ = widget;
    id_ = gtk_widget_add_tick_callback(widget, callback, nullptr, nullptr);
  }
  // Safe from within the callback itself: GTK drops a callback removed while it runs.
  void Stop() {
    if (id_ != 0) gtk_widget_remove_tick_callback(widget_, id_);
    id_ = 0;
  }
  bool Running() const { return id_ != 0; }

 private:
  GtkWidget* widget_ = nullptr;
  guint id_ = 0;
};

}  // namespace

// The counter's private state: everything it holds beyond its GObject part. The graphics
// session comes first, so that it ends after everything drawn with it.
struct TgcCounterPrivate {
  GraphicsSession graphics;
  CounterState state;
  ComposedFace face;
  // The animation steps: only while mapped and a wheel has still to move, so that a counter at
  // rest keeps the frame clock idle.
  TickCallback tick;
  // Set by a new value, cleared by the `rested` signal that follows it.
  bool restPending = false;
  // The decimal-count property as made, -1 for the style's own count: GObject sets a construct
  // property's default where none is given, so the default must tell itself apart.
  std::int32_t decimalCountAsked = kStyleDecimalCount;
  SignalConnection animationSetting;
  // The format as asked for, which state.format holds as drawn, with the locale's marks of the
  // moment it was asked for; its decimal mark is decimalMarkAsked's.
  FormatRequest formatAsked;
  std::optional<std::string> decimalMarkAsked;
};

struct _TgcCounter {
  GtkWidget parent_instance;
  TgcCounterPrivate* priv;
};

G_DEFINE_FINAL_TYPE(TgcCounter, tgc_counter, GTK_TYPE_WIDGET)

GType tgc_counter_style_get_type(void) {
  static const GEnumValue values[] = {
      {TGC_COUNTER_STYLE_SEPARATED, "TGC_COUNTER_STYLE_SEPARATED", "separated"},
      {TGC_COUNTER_STYLE_RED_DECIMALS, "TGC_COUNTER_STYLE_RED_DECIMALS", "red-decimals"},
      {TGC_COUNTER_STYLE_ROUNDED, "TGC_COUNTER_STYLE_ROUNDED", "rounded"},
      {0, nullptr, nullptr},
  };
  // A function's static is made once, under a lock, as GType registration requires.
  static const GType type = g_enum_register_static("TgcCounterStyle", values);
  return type;
}

GType tgc_counter_sign_get_type(void) {
  static const GEnumValue values[] = {
      {TGC_COUNTER_SIGN_HIDDEN, "TGC_COUNTER_SIGN_HIDDEN", "hidden"},
      {TGC_COUNTER_SIGN_NEGATIVE, "TGC_COUNTER_SIGN_NEGATIVE", "negative"},
      {TGC_COUNTER_SIGN_ALWAYS, "TGC_COUNTER_SIGN_ALWAYS", "always"},
      {0, nullptr, nullptr},
  };
  static const GType type = g_enum_register_static("TgcCounterSign", values);
  return type;
}

GType tgc_counter_grouping_get_type(void) {
  static const GEnumValue values[] = {
      {TGC_COUNTER_GROUPING_NONE, "TGC_COUNTER_GROUPING_NONE", "none"},
      {TGC_COUNTER_GROUPING_LOCALE, "TGC_COUNTER_GROUPING_LOCALE", "locale"},
      {TGC_COUNTER_GROUPING_GAP, "TGC_COUNTER_GROUPING_GAP", "gap"},
      {0, nullptr, nullptr},
  };
  static const GType type = g_enum_register_static("TgcCounterGrouping", values);
  return type;
}

namespace {

enum Property {
  kPropValue = 1,
  kPropStep,
  kPropStyle,
  kPropDigitCount,
  kPropDecimalCount,
  kPropSign,
  kPropDecimalMark,
  kPropGrouping,
  kPropPrefix,
  kPropSuffix,
  kPropLeadingZeros,
  kPropCount
};
GParamSpec* properties[kPropCount];

enum Signal { kSignalRested, kSignalOverflowed, kSignalCount };
guint signals[kSignalCount];

TgcCounterPrivate& Private(TgcCounter* self) { return *self->priv; }

// The number the wheels roll to, as a status display tells it: GTK 4.8 hands a custom widget's
// description to AT-SPI; the value text is there for toolkits that expose it.
void Describe(TgcCounter* self) {
  const std::string text = SpokenText(Private(self).state, CurrentLocaleMarks());
  gtk_accessible_update_property(GTK_ACCESSIBLE(self), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                 text.c_str(), GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, text.c_str(),
                                 -1);
}

// Tells screen readers once the number the wheels came to rest on, as the counter window does,
// where GTK passes announcements to AT-SPI (4.14 on).
void AnnounceAtRest([[maybe_unused]] TgcCounter* self) {
#if GTK_CHECK_VERSION(4, 14, 0)
  const std::string text = SpokenText(Private(self).state, CurrentLocaleMarks());
  gtk_accessible_announce(GTK_ACCESSIBLE(self), text.c_str(),
                          GTK_ACCESSIBLE_ANNOUNCEMENT_PRIORITY_MEDIUM);
#endif
}

// The desktop's animation setting is one reading for the process, which the wheel animation
// reads at every step.
void FollowAnimationSetting(GtkSettings* settings) {
  gboolean enabled = TRUE;
  g_object_get(settings, "gtk-enable-animations", &enabled, nullptr);
  SystemParametersInfo(SPI_SETCLIENTAREAANIMATION, 0,
                       reinterpret_cast<PVOID>(static_cast<std::intptr_t>(enabled != FALSE)), 0);
}

void OnAnimationSettingChanged(GtkSettings* settings, GParamSpec*, gpointer) {
  FollowAnimationSetting(settings);
}

// The time of the last step any counter of the process took, and the frame it was taken in.
// Counters that step in one frame take that one reading as the time of their step, and a counter
// that starts rolling within a step interval of it takes it as the time of its last step: so they
// fall due again in the same frames, and a window of many counters draws one frame per step, not
// one for each counter's own step time.
struct SharedStep {
  const GdkFrameClock* clock = nullptr;  // compared, never used
  gint64 frame = 0;
  std::int64_t tick = 0;
};
std::optional<SharedStep> sharedStep;

void ShareStep(CounterState& state, const GdkFrameClock* clock, gint64 frame) {
  if (sharedStep && sharedStep->clock == clock && sharedStep->frame == frame) {
    state.lastTick = sharedStep->tick;
  } else {
    sharedStep = SharedStep{clock, frame, state.lastTick};
  }
}

// Runs on every frame while the wheels roll, so frames come no faster than the display shows
// them; a step is taken only on the frames where one falls due, as on the counter window's timer.
gboolean OnTick(GtkWidget* widget, GdkFrameClock* clock, gpointer) {
  TgcCounter* self = TGC_COUNTER(widget);
  TgcCounterPrivate& priv = Private(self);
  const bool due = StepDue(priv.state);
  const bool moved = AdvanceWheels(priv.state);
  if (due) ShareStep(priv.state, clock, gdk_frame_clock_get_frame_counter(clock));
  if (moved) {
    priv.restPending = true;
    gtk_widget_queue_draw(GTK_WIDGET(self));
  }
  // Every step that fell due wrote each wheel's target: no formatting is needed to see them all
  // arrived.
  if (due && priv.restPending && WheelsAtTargets(priv.state)) {
    priv.restPending = false;
    AnnounceAtRest(self);
    g_signal_emit(self, signals[kSignalRested], 0);
  }
  // A handler of `rested` may have set a new value, which rolls on with this same callback.
  if (priv.restPending) return G_SOURCE_CONTINUE;
  priv.tick.Stop();
  return G_SOURCE_REMOVE;
}

// Asks for frames while a wheel has still to move and the counter is on screen; unmapped, the
// wheels wait where they stand. A counter that was not rolling steps next with the others.
void RollOnScreen(TgcCounter* self) {
  TgcCounterPrivate& priv = Private(self);
  if (!priv.restPending || !gtk_widget_get_mapped(GTK_WIDGET(self)) || priv.tick.Running()) {
    return;
  }
  if (sharedStep && ElapsedMs(sharedStep->tick) >= 0.0f &&
      ElapsedMs(sharedStep->tick) < kMinStepIntervalMs) {
    priv.state.lastTick = sharedStep->tick;
  }
  priv.tick.Start(GTK_WIDGET(self), OnTick);
}

COLORREF ToColorRef(const GdkRGBA& color) {
  auto byte = [](float c) { return static_cast<COLORREF>(std::lround(c * 255.0f)); };
  return byte(color.red) | (byte(color.green) << 8) | (byte(color.blue) << 16);
}

// The colour of what lies behind the widget, which shows around a face with rounded corners:
// the window background of the widget's style, libadwaita's name first, then GTK's own themes'.
// A theme that names neither leaves the painter's default.
COLORREF ThemeBackground(GtkWidget* widget) {
  // GTK 4.10 deprecates the style context and has nothing else that reads a theme's named
  // colours.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  for (const char* name : {"window_bg_color", "theme_bg_color"}) {
    GdkRGBA color{};
    if (gtk_style_context_lookup_color(style, name, &color)) return ToColorRef(color);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  return GetSysColor(COLOR_BTNFACE);
}

// GTK's themes know nothing of a counter, so the widget brings its own rules, for each display it
// is shown on, below every theme's and application's: disabled, it shows at half its opacity, as
// the themes show a disabled picture (colour swatches, images); with the keyboard's focus, it
// shows a ring just outside the face in the selection colour, as the themes ring a focused
// button.
void ProvideLook(GdkDisplay* display) {
  static const GQuark key = g_quark_from_static_string("tgc-counter-look");
  if (g_object_get_qdata(G_OBJECT(display), key) != nullptr) return;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider,
                                  "tgc-counter:disabled { opacity: 0.5; }\n"
                                  "tgc-counter:focus-visible { outline: 2px solid "
                                  "alpha(@theme_selected_bg_color, 0.5); outline-offset: 1px; }",
                                  -1);
  gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(provider),
                                             GTK_STYLE_PROVIDER_PRIORITY_FALLBACK);
  g_object_set_qdata_full(G_OBJECT(display), key, provider, g_object_unref);
}

void tgc_counter_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
  TgcCounterPrivate& priv = Private(TGC_COUNTER(widget));
  const int width = gtk_widget_get_width(widget);
  const int height = gtk_widget_get_height(widget);
  if (width <= 0 || height <= 0) return;
  priv.face.Snapshot(snapshot,
                     {.width = width,
                      .height = height,
                      .scale = gtk_widget_get_scale_factor(widget),
                      .background = ThemeBackground(widget)},
                     priv.state);
}

void tgc_counter_measure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum,
                         int* natural, int* minimumBaseline, int* naturalBaseline) {
  const CounterState& state = Private(TGC_COUNTER(widget)).state;
  *natural = orientation == GTK_ORIENTATION_HORIZONTAL ? kNaturalWheelWidth * state.digitCount
                                                       : kNaturalHeight;
  *minimum = *natural / 2;
  *minimumBaseline = -1;
  *naturalBaseline = -1;
}

// A new theme, dark or light preference or style of the widget's own may bring a new
// background, which the face shows at once.
void tgc_counter_css_changed(GtkWidget* widget, GtkCssStyleChange* change) {
  GTK_WIDGET_CLASS(tgc_counter_parent_class)->css_changed(widget, change);
  const std::optional<FaceCanvas>& canvas = Private(TGC_COUNTER(widget)).face.Canvas();
  if (canvas && ThemeBackground(widget) != canvas->background) {
    gtk_widget_queue_draw(widget);
  }
}

void tgc_counter_root(GtkWidget* widget) {
  GTK_WIDGET_CLASS(tgc_counter_parent_class)->root(widget);
  ProvideLook(gtk_widget_get_display(widget));
}

void tgc_counter_map(GtkWidget* widget) {
  GTK_WIDGET_CLASS(tgc_counter_parent_class)->map(widget);
  TgcCounter* self = TGC_COUNTER(widget);
  TgcCounterPrivate& priv = Private(self);
  GtkSettings* settings = gtk_widget_get_settings(widget);
  FollowAnimationSetting(settings);
  priv.animationSetting = SignalConnection(settings, "notify::gtk-enable-animations",
                                           G_CALLBACK(OnAnimationSettingChanged), nullptr);
  RollOnScreen(self);
}

void tgc_counter_unmap(GtkWidget* widget) {
  TgcCounterPrivate& priv = Private(TGC_COUNTER(widget));
  priv.tick.Stop();
  priv.animationSetting = SignalConnection();
  GTK_WIDGET_CLASS(tgc_counter_parent_class)->unmap(widget);
}

void tgc_counter_constructed(GObject* object) {
  G_OBJECT_CLASS(tgc_counter_parent_class)->constructed(object);
  TgcCounter* self = TGC_COUNTER(object);
  TgcCounterPrivate& priv = Private(self);
  CounterState& state = priv.state;
  const std::int32_t asked = priv.decimalCountAsked;
  if (asked != kStyleDecimalCount) state.decimalCount = std::min(asked, state.digitCount);
  // A style with a decimal count of its own (the red drums) writes it over the one asked for.
  state.BuildWheels();
  if (asked != kStyleDecimalCount && asked != state.decimalCount) {
    if (asked > state.digitCount && state.decimalCount == state.digitCount) {
      g_warning("TgcCounter: decimal-count %d is more than digit-count %d; %d used", asked,
                state.digitCount, state.digitCount);
    } else {
      g_warning("TgcCounter: style %d always shows %d decimal wheels; decimal-count %d ignored",
                state.style, state.decimalCount, asked);
    }
  }
  // The first face shows every wheel at 0, whatever the value: the value rolls in from the
  // first due step on.
  state.lastTick = win::PerformanceCount();
  Describe(self);
}

void tgc_counter_finalize(GObject* object) {
  TgcCounter* self = TGC_COUNTER(object);
  delete self->priv;
  G_OBJECT_CLASS(tgc_counter_parent_class)->finalize(object);
}

// Emitted for a value, or a sign mode, that leaves the value beyond the wheels.
void TellOverflow(TgcCounter* self) {
  if (ValueOverflows(Private(self).state)) g_signal_emit(self, signals[kSignalOverflowed], 0);
}

// The face and the text follow a new format at once; a new sign mode may give the wheels new
// digits (the magnitude's or the value's), which they roll to.
void SetFormatProperty(TgcCounter* self, guint id, const GValue* value) {
  TgcCounterPrivate& priv = Private(self);
  FormatRequest& asked = priv.formatAsked;
  // Sets `field` to `to`; true if that changes it.
  const auto change = [](auto& field, auto to) { return std::exchange(field, to) != to; };
  const char* text = g_value_type_compatible(G_VALUE_TYPE(value), G_TYPE_STRING)
                         ? g_value_get_string(value)
                         : nullptr;
  bool changed = false;
  switch (id) {
    case kPropSign:
      changed = change(asked.sign, static_cast<SignMode>(g_value_get_enum(value)));
      break;
    case kPropDecimalMark:
      changed = change(priv.decimalMarkAsked,
                       text != nullptr ? std::optional<std::string>(text) : std::nullopt);
      break;
    case kPropGrouping:
      changed = change(asked.grouping, static_cast<Grouping>(g_value_get_enum(value)));
      break;
    case kPropPrefix:
      changed = change(asked.prefix, std::string(text != nullptr ? text : ""));
      break;
    case kPropSuffix:
      changed = change(asked.suffix, std::string(text != nullptr ? text : ""));
      break;
    case kPropLeadingZeros:
      changed = change(asked.blankLeadingZeros, g_value_get_boolean(value) == FALSE);
      break;
  }
  if (!changed) return;
  asked.decimalMark = priv.decimalMarkAsked ? priv.decimalMarkAsked->c_str() : nullptr;
  NumberFormat& format = priv.state.format;
  const NumberFormat before = format;
  format = ResolveFormat(asked, CurrentLocaleMarks());
  gtk_widget_queue_draw(GTK_WIDGET(self));
  if (format.sign != before.sign) {
    priv.restPending = true;
    RollOnScreen(self);
    TellOverflow(self);
  }
  Describe(self);
  g_object_notify_by_pspec(G_OBJECT(self), properties[id]);
}

void tgc_counter_get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  TgcCounter* self = TGC_COUNTER(object);
  const CounterState& state = Private(self).state;
  switch (id) {
    case kPropValue:
      g_value_set_double(value, state.value);
      break;
    case kPropStep:
      g_value_set_double(value, state.step);
      break;
    case kPropStyle:
      g_value_set_enum(value, state.style);
      break;
    case kPropDigitCount:
      g_value_set_int(value, state.digitCount);
      break;
    case kPropDecimalCount:
      g_value_set_int(value, state.decimalCount);
      break;
    case kPropSign:
      g_value_set_enum(value, static_cast<gint>(state.format.sign));
      break;
    case kPropDecimalMark: {
      const std::optional<std::string>& mark = Private(self).decimalMarkAsked;
      g_value_set_string(value, mark ? mark->c_str() : nullptr);
      break;
    }
    case kPropGrouping:
      g_value_set_enum(value, static_cast<gint>(Private(self).formatAsked.grouping));
      break;
    case kPropPrefix:
      g_value_set_string(value, state.format.prefix.c_str());
      break;
    case kPropSuffix:
      g_value_set_string(value, state.format.suffix.c_str());
      break;
    case kPropLeadingZeros:
      g_value_set_boolean(value, !state.format.blankLeadingZeros);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void tgc_counter_set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  TgcCounter* self = TGC_COUNTER(object);
  TgcCounterPrivate& priv = Private(self);
  CounterState& state = priv.state;
  switch (id) {
    case kPropValue:
      tgc_counter_set_value(self, g_value_get_double(value));
      break;
    case kPropStep:
      tgc_counter_set_step(self, g_value_get_double(value));
      break;
    // Fixed once the wheels are built, in `constructed`.
    case kPropStyle:
      state.style = g_value_get_enum(value);
      break;
    case kPropDigitCount:
      state.digitCount = g_value_get_int(value);
      break;
    case kPropDecimalCount:
      priv.decimalCountAsked = g_value_get_int(value);
      break;
    case kPropSign:
    case kPropDecimalMark:
    case kPropGrouping:
    case kPropPrefix:
    case kPropSuffix:
    case kPropLeadingZeros:
      SetFormatProperty(self, id, value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

}  // namespace

static void tgc_counter_class_init(TgcCounterClass* klass) {
  GObjectClass* objectClass = G_OBJECT_CLASS(klass);
  objectClass->constructed = tgc_counter_constructed;
  objectClass->finalize = tgc_counter_finalize;
  objectClass->get_property = tgc_counter_get_property;
  objectClass->set_property = tgc_counter_set_property;

  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
  widgetClass->snapshot = tgc_counter_snapshot;
  widgetClass->measure = tgc_counter_measure;
  widgetClass->css_changed = tgc_counter_css_changed;
  widgetClass->root = tgc_counter_root;
  widgetClass->map = tgc_counter_map;
  widgetClass->unmap = tgc_counter_unmap;
  gtk_widget_class_set_accessible_role(widgetClass, GTK_ACCESSIBLE_ROLE_STATUS);
  gtk_widget_class_set_css_name(widgetClass, "tgc-counter");

  const CounterState defaults;
  // NaN fails a double's range check (it differs from itself once clamped), so GObject refuses
  // it with a warning, as it refuses the infinities beyond the largest double.
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                              G_PARAM_EXPLICIT_NOTIFY);
  const auto constructOnly =
      static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  properties[kPropValue] = g_param_spec_double("value", "Value", "The number the wheels roll to",
                                               -G_MAXDOUBLE, G_MAXDOUBLE, defaults.value, flags);
  properties[kPropStep] = g_param_spec_double(
      "step", "Step",
      "Digits a moving wheel turns per animation step, at least 0.001: a wheel's "
      "full turn in 10,000 steps, ten minutes",
      kMinStep, G_MAXDOUBLE, defaults.step, flags);
  properties[kPropStyle] = g_param_spec_enum("style", "Style", "The face's look",
                                             TGC_TYPE_COUNTER_STYLE, defaults.style, constructOnly);
  properties[kPropDigitCount] =
      g_param_spec_int("digit-count", "Digit count", "Number of wheels", 1, kMaxDigitCount,
                       defaults.digitCount, constructOnly);
  properties[kPropDecimalCount] = g_param_spec_int(
      "decimal-count", "Decimal count", "Wheels that show decimal places; -1 for the style's own",
      kStyleDecimalCount, kMaxDigitCount, kStyleDecimalCount, constructOnly);
  properties[kPropSign] =
      g_param_spec_enum("sign", "Sign", "Whether a sign shows, in a cell before the wheels",
                        TGC_TYPE_COUNTER_SIGN, TGC_COUNTER_SIGN_HIDDEN, flags);
  properties[kPropDecimalMark] = g_param_spec_string(
      "decimal-mark", "Decimal mark",
      "The mark between the integer and decimal wheels: NULL for none, empty for the locale's",
      nullptr, flags);
  properties[kPropGrouping] = g_param_spec_enum(
      "grouping", "Grouping", "What stands between groups of three integer wheels",
      TGC_TYPE_COUNTER_GROUPING, TGC_COUNTER_GROUPING_NONE, flags);
  properties[kPropPrefix] =
      g_param_spec_string("prefix", "Prefix", "A text before the wheels", "", flags);
  properties[kPropSuffix] =
      g_param_spec_string("suffix", "Suffix", "A text after the wheels", "", flags);
  properties[kPropLeadingZeros] = g_param_spec_boolean(
      "leading-zeros", "Leading zeros",
      "Whether the wheels left of the first significant digit show their 0s", TRUE, flags);
  g_object_class_install_properties(objectClass, kPropCount, properties);

  signals[kSignalRested] = g_signal_new("rested", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0,
                                        nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
  signals[kSignalOverflowed] =
      g_signal_new("overflowed", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                   nullptr, G_TYPE_NONE, 0);
}

static void tgc_counter_init(TgcCounter* self) {
  self->priv = new TgcCounterPrivate;
  // Tab reaches the counter, as it reaches every other thing on a screen that shows
  // information: Orca 43 reads a status bar's name and number when it gets the focus, and its
  // review keys do not find a custom widget's.
  gtk_widget_set_focusable(GTK_WIDGET(self), TRUE);
  // On a screen of another scale the face is painted again, even at rest, so that it is never
  // shown enlarged or reduced.
  g_signal_connect(self, "notify::scale-factor", G_CALLBACK(gtk_widget_queue_draw), nullptr);
}

GtkWidget* tgc_counter_new(TgcCounterStyle style) {
  return GTK_WIDGET(g_object_new(TGC_TYPE_COUNTER, "style", style, nullptr));
}

double tgc_counter_get_value(TgcCounter* self) {
  g_return_val_if_fail(TGC_IS_COUNTER(self), 0.0);
  return Private(self).state.value;
}

void tgc_counter_set_value(TgcCounter* self, double value) {
  g_return_if_fail(TGC_IS_COUNTER(self));
  g_return_if_fail(std::isfinite(value));
  TgcCounterPrivate& priv = Private(self);
  // Bit for bit, so that 0.0 after -0.0 counts as new, as it prints differently.
  if (std::bit_cast<std::uint64_t>(priv.state.value) == std::bit_cast<std::uint64_t>(value)) {
    return;
  }
  priv.state.value = value;
  priv.restPending = true;
  RollOnScreen(self);
  Describe(self);
  g_object_notify_by_pspec(G_OBJECT(self), properties[kPropValue]);
  TellOverflow(self);
}

double tgc_counter_get_step(TgcCounter* self) {
  g_return_val_if_fail(TGC_IS_COUNTER(self), 0.0);
  return Private(self).state.step;
}

void tgc_counter_set_step(TgcCounter* self, double step) {
  g_return_if_fail(TGC_IS_COUNTER(self));
  // A step of 0, below 0 or NaN would keep the wheels from ever arriving, and a step below
  // kMinStep from arriving within a reader's patience.
  g_return_if_fail(std::isfinite(step) && step >= kMinStep);
  TgcCounterPrivate& priv = Private(self);
  if (priv.state.step == step) return;
  priv.state.step = step;
  g_object_notify_by_pspec(G_OBJECT(self), properties[kPropStep]);
}

TgcCounterStyle tgc_counter_get_style(TgcCounter* self) {
  g_return_val_if_fail(TGC_IS_COUNTER(self), TGC_COUNTER_STYLE_SEPARATED);
  return static_cast<TgcCounterStyle>(Private(self).state.style);
}

int tgc_counter_get_digit_count(TgcCounter* self) {
  g_return_val_if_fail(TGC_IS_COUNTER(self), 0);
  return Private(self).state.digitCount;
}

int tgc_counter_get_decimal_count(TgcCounter* self) {
  g_return_val_if_fail(TGC_IS_COUNTER(self), 0);
  return Private(self).state.decimalCount;
}

const CounterState& TgcCounterStateForTesting(TgcCounter* self) { return Private(self).state; }

bool TgcCounterTicking(TgcCounter* self) { return Private(self).tick.Running(); }
