#include "platform/win/gtk/gtk_backend.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "platform/win/accessibility.h"
#include "platform/win/common_controls.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/gtk/gtk_accessibles.h"
#include "platform/win/menu.h"
#include "platform/win/resources.h"
#include "platform/win/system.h"
#include "platform/win/window.h"

// After every window-system header: GLib defines TRUE and FALSE as macros, which from here on
// stand for the same values.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

using namespace win;

namespace win::gtk {
namespace {

// Themes give buttons and scales minimum sizes and paddings larger than a dialog template's
// controls; these rules let a control take exactly the rectangle its template gives it. A
// custom window paints all of its rectangle, where a theme's faint focus line would be lost:
// its focus ring is solid, in the theme's selection colour.
constexpr const char* kControlCss = R"(
.tgc-control { min-height: 0; min-width: 0; }
button.tgc-control { padding: 0 4px; }
scale.tgc-control { padding: 0 10px; }
.tgc-custom:focus {
  outline-color: @theme_selected_bg_color;
  outline-style: solid;
  outline-width: 2px;
  outline-offset: -2px;
}
)";

struct PixbufDeleter {
  void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufDeleter>;

struct EventDeleter {
  void operator()(GdkEvent* event) const { gdk_event_free(event); }
};

// Timers fire on a grid of their interval on the monotonic clock, so that timers of one
// interval (every counter's) fire in the same main-loop iteration: the program wakes once for
// all of them instead of once for each. A timer is first due at least its interval after it is
// set, then at every point of its grid.
struct GridTimer {
  GSource source;
  HWND window;
  UINT_PTR id;
  gint64 interval;  // microseconds
};

// The first point of the grid after `time`.
gint64 NextOnGrid(gint64 time, gint64 interval) { return (time / interval + 1) * interval; }

gboolean DispatchGridTimer(GSource* source, GSourceFunc, gpointer) {
  auto* timer = reinterpret_cast<GridTimer*>(source);
  // Before the window sees the tick, which may kill the timer and so destroy its source.
  g_source_set_ready_time(source, NextOnGrid(g_source_get_time(source), timer->interval));
  events::TimerDue(timer->window, timer->id);
  return G_SOURCE_CONTINUE;
}

GSourceFuncs gridTimerFuncs{nullptr, nullptr, DispatchGridTimer, nullptr, nullptr, nullptr};

struct MenuChoice {
  HWND window;
  UINT id;
};

gpointer AsData(HWND window) { return static_cast<gpointer>(window); }
HWND AsWindow(gpointer data) { return static_cast<HWND>(data); }

std::string Text(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string ClassName(HWND window) {
  char name[64] = {};
  GetClassName(window, name, sizeof name);
  return name;
}

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)); }

// The window system marks a mnemonic with '&' (and a real ampersand with "&&"); GTK with '_'.
std::string Mnemonic(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      out += "__";
    } else if (text[i] == '&' && i + 1 < text.size()) {
      out += text[i + 1] == '&' ? "&" : "_";
      if (text[i + 1] == '&') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

RECT ClientRect(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

PixbufPtr ToPixbuf(cairo_surface_t* image) {
  return PixbufPtr(gdk_pixbuf_get_from_surface(image, 0, 0, cairo_image_surface_get_width(image),
                                               cairo_image_surface_get_height(image)));
}

// The icon `size` logical pixels wide as a screen of `scale` shows it: drawn from the smallest
// of its images that has the device pixels (or else the largest), never enlarged from a smaller
// one when a larger exists; the device scale tells GTK its logical size. Null for no images.
SurfacePtr IconAtScale(HICON icon, int size, int scale) {
  const int pixels = size * scale;
  cairo_surface_t* best = nullptr;
  for (cairo_surface_t* image : IconImages(icon)) {
    const int width = cairo_image_surface_get_width(image);
    const int bestWidth = best != nullptr ? cairo_image_surface_get_width(best) : 0;
    const bool covers = width >= pixels;
    const bool bestCovers = bestWidth >= pixels;
    if (best == nullptr || (covers && (!bestCovers || width < bestWidth)) ||
        (!covers && !bestCovers && width > bestWidth)) {
      best = image;
    }
  }
  if (best == nullptr) return nullptr;
  SurfacePtr drawn(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels));
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(drawn.get()),
                                                                 &cairo_destroy);
  const double factor = static_cast<double>(pixels) / cairo_image_surface_get_width(best);
  cairo_scale(cairo.get(), factor, factor);
  cairo_set_source_surface(cairo.get(), best, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cairo.get()), CAIRO_FILTER_GOOD);
  cairo_paint(cairo.get());
  cairo_surface_set_device_scale(drawn.get(), scale, scale);
  return drawn;
}

// The desktop's animation switch becomes the system parameter that the program reads.
void TakeAnimationSetting(GtkSettings* settings) {
  gboolean enabled = TRUE;
  g_object_get(settings, "gtk-enable-animations", &enabled, nullptr);
  SystemParametersInfo(SPI_SETCLIENTAREAANIMATION, 0,
                       reinterpret_cast<PVOID>(static_cast<std::uintptr_t>(enabled != FALSE)), 0);
}

void OnAnimationSetting(GObject* settings, GParamSpec*, gpointer) {
  TakeAnimationSetting(GTK_SETTINGS(settings));
}

// What the window manager lets the user do to a top-level window, as its system menu does: a
// window of fixed size is neither resized nor maximised, and an owned window is minimised only
// with its owner.
void OnTopLevelRealize(GtkWidget* widget, gpointer data) {
  const HWND window = AsWindow(data);
  const DWORD style = Style(window);
  int functions = GDK_FUNC_MOVE;
  if ((style & WS_SYSMENU) != 0) functions |= GDK_FUNC_CLOSE;
  if ((style & WS_THICKFRAME) != 0) functions |= GDK_FUNC_RESIZE;
  if ((style & WS_MAXIMIZEBOX) != 0) functions |= GDK_FUNC_MAXIMIZE;
  if (GetParent(window) == nullptr || (style & WS_MINIMIZEBOX) != 0) {
    functions |= GDK_FUNC_MINIMIZE;
  }
  gdk_window_set_functions(gtk_widget_get_window(widget), static_cast<GdkWMFunction>(functions));
}

COLORREF ToColorRef(const GdkRGBA& color) {
  auto byte = [](double c) { return static_cast<COLORREF>(std::lround(c * 255.0)); };
  return byte(color.red) | (byte(color.green) << 8) | (byte(color.blue) << 16);
}

// The theme's colours become the system colours, so that what the program paints with
// COLOR_BTNFACE matches the theme's window background around it.
void TakeThemeColors() {
  WidgetPtr probe(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  g_object_ref_sink(probe.get());
  GtkStyleContext* style = gtk_widget_get_style_context(probe.get());
  const std::pair<const char*, std::vector<int>> names[] = {
      {"theme_bg_color", {COLOR_BTNFACE}},
      {"theme_fg_color", {COLOR_BTNTEXT, COLOR_WINDOWTEXT}},
      {"theme_base_color", {COLOR_WINDOW}},
  };
  for (const auto& [name, indices] : names) {
    GdkRGBA color{};
    if (!gtk_style_context_lookup_color(style, name, &color)) continue;
    const std::vector<COLORREF> colors(indices.size(), ToColorRef(color));
    SetSysColors(static_cast<int>(indices.size()), indices.data(), colors.data());
  }
}

// --- signal handlers; `data` is the window's handle ---

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  events::CloseRequested(AsWindow(data));
  return TRUE;  // the window goes when the core destroys it, not before
}

gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0) {
    events::IconicChanged(AsWindow(data),
                          (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0);
  }
  return FALSE;
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  const HWND window = AsWindow(data);
  const bool alt = (event->state & GDK_MOD1_MASK) != 0;
  const bool control = (event->state & GDK_CONTROL_MASK) != 0;
  switch (event->keyval) {
    case GDK_KEY_Escape:
      return events::KeyPressed(window, VK_ESCAPE, alt);
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return events::KeyPressed(window, VK_RETURN, alt);
    case GDK_KEY_space:
      // A space alone presses the focused button, which GTK does itself.
      return alt && events::KeyPressed(window, VK_SPACE, alt);
    case GDK_KEY_F10:
      // Before GTK's own bindings, which would look for a menu bar (F10) or ask the focused
      // widget for a popup menu it does not have (Shift+F10).
      return !control &&
             events::KeyPressed(window, VK_F10, alt, (event->state & GDK_SHIFT_MASK) != 0);
    case GDK_KEY_Menu:
      return !control && events::KeyPressed(window, VK_APPS, alt);
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: {
      if (alt || control) return FALSE;
      // The dialog manager's order (creation order), not GTK's geometric one.
      const BOOL previous = (event->state & GDK_SHIFT_MASK) != 0 ? TRUE : FALSE;
      if (const HWND next = GetNextDlgTabItem(window, GetFocus(), previous)) SetFocus(next);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// A right click on the window's own background (not on a child with a window of its own).
gboolean OnTopLevelButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY ||
      event->window != gtk_widget_get_window(widget)) {
    return FALSE;
  }
  POINT at{static_cast<LONG>(event->x), static_cast<LONG>(event->y)};
  ClientToScreen(AsWindow(data), &at);
  events::ContextMenuRequested(AsWindow(data), at);
  return TRUE;
}

gboolean OnCustomButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return FALSE;
  POINT at{static_cast<LONG>(event->x), static_cast<LONG>(event->y)};
  ClientToScreen(AsWindow(data), &at);
  events::ContextMenuRequested(AsWindow(data), at);
  return TRUE;
}

// A custom window that takes the keyboard shows the theme's focus ring over its own drawing
// while it has the focus and the keyboard is in use.
gboolean OnDrawFocus(GtkWidget* widget, cairo_t* cairo, gpointer) {
  if (gtk_widget_has_visible_focus(widget)) {
    gtk_render_focus(gtk_widget_get_style_context(widget), cairo, 0, 0,
                     gtk_widget_get_allocated_width(widget),
                     gtk_widget_get_allocated_height(widget));
  }
  return FALSE;
}

gboolean OnDraw(GtkWidget*, cairo_t* cairo, gpointer data) {
  GdkRectangle clip{};
  RECT area{};
  if (gdk_cairo_get_clip_rectangle(cairo, &clip)) {
    area = {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
  }
  events::Paint(AsWindow(data), cairo, area);
  return FALSE;  // a top-level window's controls draw after its background
}

// A custom control paints into an image of its own, kept with its widget and made like GTK's
// target (on X, in memory the server shares where it can), and copied into GTK's frame
// afterwards. Painted straight into the frame, every paint of an image made on the client (a
// counter's back buffer) went to the server through a shared-memory segment made for it and
// dropped with the frame, whose pages were faulted in afresh on every frame: with 100 counters
// that cost more than painting them. The area is cleared first, so that what the control
// leaves unpainted shows what lies behind it, as before.
gboolean OnCustomDraw(GtkWidget* widget, cairo_t* cairo, gpointer data) {
  static const char* const kPaintImage = "tgc-paint-image";
  const int scale = gtk_widget_get_scale_factor(widget);
  const int width = gtk_widget_get_allocated_width(widget) * scale;
  const int height = gtk_widget_get_allocated_height(widget) * scale;
  auto* image = static_cast<cairo_surface_t*>(g_object_get_data(G_OBJECT(widget), kPaintImage));
  double imageScale = 0.0, imageScaleY = 0.0;
  if (image != nullptr) cairo_surface_get_device_scale(image, &imageScale, &imageScaleY);
  if (image == nullptr || cairo_image_surface_get_width(image) != width ||
      cairo_image_surface_get_height(image) != height || imageScale != scale) {
    image = cairo_surface_create_similar_image(cairo_get_target(cairo), CAIRO_FORMAT_ARGB32, width,
                                               height);
    if (cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(image);
      return OnDraw(widget, cairo, data);
    }
    cairo_surface_set_device_scale(image, scale, scale);
    g_object_set_data_full(G_OBJECT(widget), kPaintImage, image, [](gpointer surface) {
      cairo_surface_destroy(static_cast<cairo_surface_t*>(surface));
    });
  }
  GdkRectangle clip{};
  RECT area{};
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> onImage(cairo_create(image),
                                                                   &cairo_destroy);
  if (gdk_cairo_get_clip_rectangle(cairo, &clip)) {
    area = {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
    cairo_rectangle(onImage.get(), clip.x, clip.y, clip.width, clip.height);
    cairo_clip(onImage.get());
    cairo_set_operator(onImage.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(onImage.get());
    cairo_set_operator(onImage.get(), CAIRO_OPERATOR_OVER);
    events::Paint(AsWindow(data), onImage.get(), area);
    cairo_surface_flush(image);
    cairo_set_source_surface(cairo, image, 0, 0);
    cairo_paint(cairo);
  }
  return FALSE;
}

void OnClicked(GtkButton*, gpointer data) { events::ButtonClicked(AsWindow(data)); }

void SyncTrackbar(HWND window, GtkWidget* scale) {
  GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(scale));
  const auto get = [window](UINT message) {
    return static_cast<double>(SendMessage(window, message, 0, 0));
  };
  gtk_adjustment_configure(adjustment, get(TBM_GETPOS), get(TBM_GETRANGEMIN),
                           std::max(get(TBM_GETRANGEMIN), get(TBM_GETRANGEMAX)),
                           get(TBM_GETLINESIZE), get(TBM_GETPAGESIZE), 0.0);
}

// Only the user's moves arrive here ("value-changed" would also report the program's own).
gboolean OnChangeValue(GtkRange* range, GtkScrollType scroll, double value, gpointer data) {
  const HWND window = AsWindow(data);
  const double before = gtk_range_get_value(range);
  const bool up = value < before;
  WORD code = TB_THUMBTRACK;
  switch (scroll) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_UP:
    case GTK_SCROLL_STEP_DOWN:
    case GTK_SCROLL_STEP_LEFT:
    case GTK_SCROLL_STEP_RIGHT:
      code = up ? TB_LINEUP : TB_LINEDOWN;
      break;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_UP:
    case GTK_SCROLL_PAGE_DOWN:
    case GTK_SCROLL_PAGE_LEFT:
    case GTK_SCROLL_PAGE_RIGHT:
      code = up ? TB_PAGEUP : TB_PAGEDOWN;
      break;
    case GTK_SCROLL_START:
      code = TB_TOP;
      break;
    case GTK_SCROLL_END:
      code = TB_BOTTOM;
      break;
    default:
      break;
  }
  events::TrackbarScrolled(window, static_cast<int>(std::lround(value)), code);
  if (IsWindow(window))
    gtk_range_set_value(range, static_cast<double>(SendMessage(window, TBM_GETPOS, 0, 0)));
  return TRUE;
}

gboolean OnFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
  // GTK moved the focus (a click, an arrow key): the dialog manager must know.
  if (GetFocus() != AsWindow(data)) SetFocus(AsWindow(data));
  return FALSE;
}

gboolean OnMenuChoice(gpointer data) {
  const auto* choice = static_cast<const MenuChoice*>(data);
  events::MenuCommand(choice->window, choice->id);
  return G_SOURCE_REMOVE;
}

void OnMenuItemActivate(GtkMenuItem*, gpointer data) {
  // The command runs once the menu has gone (it may run a modal loop of its own).
  const auto* choice = static_cast<const MenuChoice*>(data);
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, OnMenuChoice, new MenuChoice(*choice),
                  [](gpointer p) { delete static_cast<MenuChoice*>(p); });
}

void SetAccessibleName(GtkWidget* widget, const std::string& name) {
  if (!name.empty()) atk_object_set_name(gtk_widget_get_accessible(widget), name.c_str());
}

}  // namespace

void WidgetDeleter::operator()(GtkWidget* widget) const {
  gtk_widget_destroy(widget);
  g_object_unref(widget);
}

void CssProviderDeleter::operator()(GtkCssProvider* provider) const { g_object_unref(provider); }

void MainLoopDeleter::operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }

std::unique_ptr<GtkBackend> GtkBackend::Create() {
  // The program's name names its windows' class for the desktop (WM_CLASS), which the
  // desktop file matches.
  if (g_get_prgname() == nullptr) g_set_prgname(program_invocation_short_name);
  // Everything is drawn with cairo's image surfaces. Without this, opening the display probes
  // GLX, which loads the system's GL driver; a software driver (llvmpipe) then stays mapped
  // with some 45 MB resident for the program's life. A user's own GDK_GL setting wins.
  g_setenv("GDK_GL", "disable", FALSE);
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  return std::unique_ptr<GtkBackend>(new GtkBackend());
}

GtkBackend::GtkBackend() : css_(gtk_css_provider_new()) {
  gtk_css_provider_load_from_data(css_.get(), kControlCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                            GTK_STYLE_PROVIDER(css_.get()),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  TakeThemeColors();
  GtkSettings* settings = gtk_settings_get_default();
  TakeAnimationSetting(settings);
  animationHandler_ = g_signal_connect(settings, "notify::gtk-enable-animations",
                                       G_CALLBACK(OnAnimationSetting), nullptr);
}

GtkBackend::~GtkBackend() {
  g_signal_handler_disconnect(gtk_settings_get_default(), animationHandler_);
  for (const auto& [key, source] : timers_) g_source_remove(source);
  if (postedSource_ != 0) g_source_remove(postedSource_);
  shownMenu_.menu.reset();
  windows_.clear();
}

GtkBackend::Presented* GtkBackend::Find(HWND window) {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

GtkWidget* GtkBackend::Widget(HWND window) {
  Presented* presented = Find(window);
  return presented != nullptr ? presented->widget.get() : nullptr;
}

// The GtkFixed a child lies in: its top-level window's, at the offset of the child's parent.
GtkWidget* GtkBackend::ContainerFor(HWND child, POINT* offset) {
  HWND parent = GetParent(child);
  *offset = {0, 0};
  while (parent != nullptr && (Style(parent) & WS_CHILD) != 0) {
    RECT rect{};
    GetWindowRect(parent, &rect);
    POINT origin{rect.left, rect.top};
    ScreenToClient(GetParent(parent), &origin);
    offset->x += origin.x;
    offset->y += origin.y;
    parent = GetParent(parent);
  }
  Presented* top = Find(parent);
  return top != nullptr ? top->fixed : nullptr;
}

void GtkBackend::WindowCreated(HWND window) {
  const DWORD style = Style(window);
  if ((style & WS_CHILD) == 0) {
    GtkWidget* gtkWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(gtkWindow);
    Presented presented{Kind::TopLevel, WidgetPtr(gtkWindow)};
    presented.fixed = NewDialogContent();
    gtk_container_add(GTK_CONTAINER(gtkWindow), presented.fixed);
    gtk_widget_show(presented.fixed);
    gtk_window_set_resizable(GTK_WINDOW(gtkWindow), FALSE);
    gtk_window_set_title(GTK_WINDOW(gtkWindow), Text(window).c_str());
    gtk_widget_add_events(gtkWindow, GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
    const HWND owner = GetParent(window);
    // The main window is an ordinary top-level window; an owned one (a dialog box) stays with
    // its owner, over it and centred on it.
    if (Presented* ownerPresented = Find(owner)) {
      gtk_window_set_transient_for(GTK_WINDOW(gtkWindow), GTK_WINDOW(ownerPresented->widget.get()));
      gtk_window_set_position(GTK_WINDOW(gtkWindow), GTK_WIN_POS_CENTER_ON_PARENT);
      // The position GTK works out is the client area's, centred on the owner's client area; by
      // default a window manager would put its frame there, and the box would sit a title bar low.
      gtk_window_set_gravity(GTK_WINDOW(gtkWindow), GDK_GRAVITY_STATIC);
      gtk_window_set_type_hint(GTK_WINDOW(gtkWindow), GDK_WINDOW_TYPE_HINT_DIALOG);
      atk_object_set_role(gtk_widget_get_accessible(gtkWindow), ATK_ROLE_DIALOG);
    } else {
      gtk_window_set_position(GTK_WINDOW(gtkWindow), GTK_WIN_POS_CENTER);
    }
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtr(window, GWL_EXSTYLE));
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(gtkWindow),
                                     owner != nullptr && (exStyle & WS_EX_APPWINDOW) == 0);
    g_signal_connect(gtkWindow, "delete-event", G_CALLBACK(OnDelete), AsData(window));
    g_signal_connect(gtkWindow, "window-state-event", G_CALLBACK(OnWindowState), AsData(window));
    g_signal_connect(gtkWindow, "key-press-event", G_CALLBACK(OnKeyPress), AsData(window));
    g_signal_connect(gtkWindow, "button-press-event", G_CALLBACK(OnTopLevelButtonPress),
                     AsData(window));
    g_signal_connect(presented.fixed, "draw", G_CALLBACK(OnDraw), AsData(window));
    g_signal_connect_after(gtkWindow, "realize", G_CALLBACK(OnTopLevelRealize), AsData(window));
    g_signal_connect(gtkWindow, "notify::scale-factor", G_CALLBACK(&GtkBackend::OnScaleFactor),
                     this);
    // Before it is shown, a window reports the scale of the monitor it will most likely be on.
    events::DesktopScaleChanged(gtk_widget_get_scale_factor(gtkWindow));
    auto [it, inserted] = windows_.emplace(window, std::move(presented));
    Place(window, it->second);
    return;
  }

  const std::string className = ClassName(window);
  Presented presented{Kind::Custom, nullptr};
  GtkWidget* widget = nullptr;
  if (g_ascii_strcasecmp(className.c_str(), WC_BUTTON) == 0) {
    presented.kind = Kind::Button;
    widget = gtk_button_new_with_mnemonic(Mnemonic(Text(window)).c_str());
    g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), AsData(window));
  } else if (g_ascii_strcasecmp(className.c_str(), WC_STATIC) == 0 && (style & 0x1F) == SS_ICON) {
    presented.kind = Kind::Icon;
    widget = gtk_image_new();
  } else if (g_ascii_strcasecmp(className.c_str(), WC_STATIC) == 0) {
    presented.kind = Kind::Label;
    widget = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(widget), 0.0F);
    gtk_label_set_yalign(GTK_LABEL(widget), 0.0F);
    gtk_label_set_line_wrap(GTK_LABEL(widget), FALSE);
  } else if (g_ascii_strcasecmp(className.c_str(), TRACKBAR_CLASS) == 0) {
    presented.kind = Kind::Trackbar;
    widget = NewTrackbarScale();
    gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
    gtk_scale_set_digits(GTK_SCALE(widget), 0);
    gtk_range_set_round_digits(GTK_RANGE(widget), 0);
    g_signal_connect(widget, "change-value", G_CALLBACK(OnChangeValue), AsData(window));
  } else {
    widget = NewCustomArea();
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(widget, "draw", G_CALLBACK(OnCustomDraw), AsData(window));
    g_signal_connect_after(widget, "draw", G_CALLBACK(OnDrawFocus), nullptr);
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), "tgc-custom");
    g_signal_connect(widget, "button-press-event", G_CALLBACK(OnCustomButtonPress), AsData(window));
  }
  g_object_ref_sink(widget);
  presented.widget.reset(widget);
  SetWindowOf(widget, window);
  gtk_style_context_add_class(gtk_widget_get_style_context(widget), "tgc-control");
  gtk_widget_set_can_focus(widget, presented.kind == Kind::Button ||
                                       presented.kind == Kind::Trackbar ||
                                       (presented.kind == Kind::Custom && (style & WS_TABSTOP)));
  g_signal_connect(widget, "focus-in-event", G_CALLBACK(OnFocusIn), AsData(window));
  ApplyDialogFont(window, widget);
  POINT offset{};
  if (GtkWidget* container = ContainerFor(window, &offset)) {
    gtk_fixed_put(GTK_FIXED(container), widget, 0, 0);
  }
  auto [it, inserted] = windows_.emplace(window, std::move(presented));
  Place(window, it->second);
  UpdateControl(window, it->second);
  UpdateAccessible(widget, Widget(GetAccessibleLabel(window)));
}

void GtkBackend::WindowDestroyed(HWND window) {
  std::erase_if(timers_, [window](const auto& timer) {
    if (timer.first.first != window) return false;
    g_source_remove(timer.second);
    return true;
  });
  if (shownMenu_.window == window) shownMenu_ = {};
  Presented* presented = Find(window);
  // Gone for assistive technologies before GTK removes it from its container.
  if (presented != nullptr && presented->kind != Kind::TopLevel) {
    ShowChild(presented->widget.get(), false);
  }
  windows_.erase(window);
}

void GtkBackend::WindowChanged(HWND window, WindowChange change) {
  Presented* presented = Find(window);
  if (presented == nullptr) return;
  GtkWidget* widget = presented->widget.get();
  switch (change) {
    case WindowChange::Rect:
      Place(window, *presented);
      break;
    case WindowChange::Visibility:
      if (presented->kind == Kind::TopLevel && (Style(window) & WS_VISIBLE) != 0) {
        gtk_window_present(GTK_WINDOW(widget));
      } else {
        ShowChild(widget, (Style(window) & WS_VISIBLE) != 0);
      }
      break;
    case WindowChange::Enabled:
      // A disabled top-level window is one that a modal dialog owns; GTK's modality already
      // keeps input from it, and its controls should not look disabled.
      if (presented->kind != Kind::TopLevel) {
        gtk_widget_set_sensitive(widget, (Style(window) & WS_DISABLED) == 0);
      }
      break;
    case WindowChange::Focus:
      if (!gtk_widget_has_focus(widget)) gtk_widget_grab_focus(widget);
      break;
    case WindowChange::Iconic:
      if (presented->kind != Kind::TopLevel) break;
      if (IsIconic(window)) {
        gtk_window_iconify(GTK_WINDOW(widget));
      } else {
        gtk_window_deiconify(GTK_WINDOW(widget));
      }
      break;
    case WindowChange::Text:
    case WindowChange::ControlState:
    case WindowChange::Icon:
      UpdateControl(window, *presented);
      break;
    case WindowChange::Accessible:
      UpdateAccessible(widget, Widget(GetAccessibleLabel(window)));
      break;
  }
}

void GtkBackend::Place(HWND window, Presented& presented) {
  const RECT client = ClientRect(window);
  if (presented.kind == Kind::TopLevel) {
    gtk_widget_set_size_request(presented.fixed, client.right, client.bottom);
    return;
  }
  POINT offset{};
  GtkWidget* container = ContainerFor(window, &offset);
  if (container == nullptr) return;
  RECT rect{};
  GetWindowRect(window, &rect);
  POINT origin{rect.left, rect.top};
  ScreenToClient(GetParent(window), &origin);
  gtk_fixed_move(GTK_FIXED(container), presented.widget.get(), origin.x + offset.x,
                 origin.y + offset.y);
  if (presented.kind == Kind::Icon) return;  // an icon control takes its icon's size
  gtk_widget_set_size_request(presented.widget.get(), client.right, client.bottom);
}

void GtkBackend::UpdateControl(HWND window, Presented& presented) {
  GtkWidget* widget = presented.widget.get();
  const std::string text = Text(window);
  switch (presented.kind) {
    case Kind::TopLevel:
      gtk_window_set_title(GTK_WINDOW(widget), text.c_str());
      UpdateIcons(window, presented);
      break;
    case Kind::Button:
      gtk_button_set_label(GTK_BUTTON(widget), Mnemonic(text).c_str());
      gtk_button_set_use_underline(GTK_BUTTON(widget), TRUE);
      if ((Style(window) & 0xF) == BS_DEFPUSHBUTTON) {
        gtk_widget_set_can_default(widget, TRUE);
        gtk_widget_grab_default(widget);
      }
      break;
    case Kind::Label:
      if ((Style(window) & SS_NOPREFIX) != 0) {
        gtk_label_set_text(GTK_LABEL(widget), text.c_str());
      } else {
        gtk_label_set_text_with_mnemonic(GTK_LABEL(widget), Mnemonic(text).c_str());
      }
      break;
    case Kind::Icon:
      UpdateIcons(window, presented);
      break;
    case Kind::Trackbar:
      SyncTrackbar(window, widget);
      SetAccessibleName(widget, text);
      break;
    case Kind::Custom:
      SetAccessibleName(widget, text);
      break;
  }
}

void GtkBackend::UpdateIcons(HWND window, Presented& presented) {
  if (presented.kind == Kind::Icon) {
    const auto icon = reinterpret_cast<HICON>(SendMessage(window, STM_GETICON, 0, 0));
    if (const SurfacePtr image = IconAtScale(icon, GetSystemMetrics(SM_CXICON), DesktopScale())) {
      gtk_image_set_from_surface(GTK_IMAGE(presented.widget.get()), image.get());
    } else {
      gtk_image_clear(GTK_IMAGE(presented.widget.get()));
    }
    return;
  }
  // Every image of the large and the small icon: the desktop picks the sizes it needs.
  GList* list = nullptr;
  std::vector<PixbufPtr> pixbufs;
  for (WPARAM which : {ICON_BIG, ICON_SMALL}) {
    const auto icon = reinterpret_cast<HICON>(SendMessage(window, WM_GETICON, which, 0));
    for (cairo_surface_t* image : IconImages(icon)) {
      pixbufs.push_back(ToPixbuf(image));
      list = g_list_append(list, pixbufs.back().get());
    }
  }
  gtk_window_set_icon_list(GTK_WINDOW(presented.widget.get()), list);
  g_list_free(list);
}

void GtkBackend::ApplyDialogFont(HWND child, GtkWidget* widget) {
  HWND top = GetParent(child);
  while (top != nullptr && (Style(top) & WS_CHILD) != 0) top = GetParent(top);
  const std::optional<DialogFont> font = GetDialogFont(top);
  if (!font) return;
  auto& provider = fonts_[{font->name, font->pointSize}];
  if (!provider) {
    provider.reset(gtk_css_provider_new());
    const std::string css = "* { font-family: \"" + font->name +
                            "\"; font-size: " + std::to_string(font->pointSize) + "pt; }";
    gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
  }
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                 GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// A window moved to a monitor of another scale; GTK redraws it there by itself, but the icons
// it was given were drawn for the old scale.
void GtkBackend::OnScaleFactor(GObject* widget, GParamSpec*, void* data) {
  events::DesktopScaleChanged(gtk_widget_get_scale_factor(GTK_WIDGET(widget)));
  auto* backend = static_cast<GtkBackend*>(data);
  for (auto& [window, presented] : backend->windows_) {
    if (presented.kind == Kind::Icon) backend->UpdateIcons(window, presented);
  }
}

void GtkBackend::TimerSet(HWND window, UINT_PTR id, UINT elapseMs) {
  TimerKilled(window, id);
  GSource* source = g_source_new(&gridTimerFuncs, sizeof(GridTimer));
  auto* timer = reinterpret_cast<GridTimer*>(source);
  timer->window = window;
  timer->id = id;
  timer->interval = std::max<gint64>(elapseMs, 1) * 1000;
  g_source_set_ready_time(
      source, NextOnGrid(g_get_monotonic_time() + timer->interval - 1, timer->interval));
  timers_[{window, id}] = g_source_attach(source, nullptr);
  g_source_unref(source);  // the main context holds it until it is removed
}

void GtkBackend::TimerKilled(HWND window, UINT_PTR id) {
  auto found = timers_.find({window, id});
  if (found == timers_.end()) return;
  g_source_remove(found->second);
  timers_.erase(found);
}

void GtkBackend::PaintRequested(HWND window, const RECT& area) {
  Presented* presented = Find(window);
  if (presented == nullptr) return;
  GtkWidget* target = presented->kind == Kind::TopLevel ? presented->fixed
                      : presented->kind == Kind::Custom ? presented->widget.get()
                                                        : nullptr;
  // Native controls draw themselves; the core's invalid area means nothing to them.
  if (target == nullptr) return;
  gtk_widget_queue_draw_area(target, area.left, area.top, area.right - area.left,
                             area.bottom - area.top);
}

void GtkBackend::PaintNow(HWND window) {
  // GTK draws only from its frame clock; the paint comes at the next frame.
  PaintRequested(window, ClientRect(window));
}

int GtkBackend::OnPostedMessages(void* data) {
  static_cast<GtkBackend*>(data)->postedSource_ = 0;
  events::DeliverPostedMessages();
  return G_SOURCE_REMOVE;
}

void GtkBackend::MessagePosted() {
  if (postedSource_ == 0) postedSource_ = g_idle_add(&GtkBackend::OnPostedMessages, this);
}

void GtkBackend::RunModalLoop(HWND dialog) {
  Presented* presented = Find(dialog);
  if (presented == nullptr || presented->kind != Kind::TopLevel) return;
  // Modal to its owner; a dialog that owns nothing is the program's main window, which the
  // window manager treats as any other.
  if (GetParent(dialog) != nullptr) {
    GtkWidget* window = presented->widget.get();
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    // GTK tells assistive technologies of no change of modality by itself.
    atk_object_notify_state_change(gtk_widget_get_accessible(window), ATK_STATE_MODAL, TRUE);
  }
  const std::unique_ptr<GMainLoop, MainLoopDeleter> loop(g_main_loop_new(nullptr, FALSE));
  modalLoops_[dialog].reset(g_main_loop_ref(loop.get()));
  g_main_loop_run(loop.get());
  modalLoops_.erase(dialog);
}

void GtkBackend::EndModalLoop(HWND dialog) {
  auto found = modalLoops_.find(dialog);
  if (found != modalLoops_.end()) g_main_loop_quit(found->second.get());
}

void GtkBackend::ShowSystemMenu(HWND window, HMENU menu, POINT screen) {
  Presented* presented = Find(window);
  if (presented == nullptr || presented->kind != Kind::TopLevel) return;
  GtkWidget* popup = gtk_menu_new();
  g_object_ref_sink(popup);
  shownMenu_ = {window, WidgetPtr(popup)};
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    GtkWidget* item = nullptr;
    if ((state & MF_SEPARATOR) != 0) {
      item = gtk_separator_menu_item_new();
    } else {
      char text[256] = {};
      GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      item = gtk_menu_item_new_with_mnemonic(Mnemonic(text).c_str());
      gtk_widget_set_sensitive(item, (state & (MF_GRAYED | MF_DISABLED)) == 0);
      g_signal_connect_data(
          item, "activate", G_CALLBACK(OnMenuItemActivate),
          new MenuChoice{window, GetMenuItemID(menu, i)},
          [](gpointer data, GClosure*) { delete static_cast<MenuChoice*>(data); }, GConnectFlags{});
    }
    gtk_widget_show(item);
    gtk_menu_shell_append(GTK_MENU_SHELL(popup), item);
  }
  POINT at = screen;
  ScreenToClient(window, &at);
  // The menu is placed on the GtkWindow's surface, which under client-side decorations also
  // holds the invisible shadow and the title bar: the client area lies inside it.
  int x = at.x;
  int y = at.y;
  gtk_widget_translate_coordinates(presented->fixed, presented->widget.get(), at.x, at.y, &x, &y);
  const GdkRectangle anchor{x, y, 1, 1};
  const std::unique_ptr<GdkEvent, EventDeleter> trigger(gtk_get_current_event());
  gtk_menu_popup_at_rect(GTK_MENU(popup), gtk_widget_get_window(presented->widget.get()), &anchor,
                         GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger.get());
}

void GtkBackend::Announce(HWND window, const std::string& text) {
  if (GtkWidget* widget = Widget(window)) gtk::Announce(widget, text);
}

bool GtkBackend::CanBeginMove() const {
#ifdef GDK_WINDOWING_WAYLAND
  return !GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default());
#else
  return true;
#endif
}

void GtkBackend::BeginMove(HWND window) {
  Presented* presented = Find(window);
  if (presented == nullptr || presented->kind != Kind::TopLevel) return;
  GtkWidget* widget = presented->widget.get();
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  int x = 0;
  int y = 0;
  gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
  // Button 0 asks the window manager for its keyboard move, as the menu's Move is chosen
  // after the button went up: arrow keys or the pointer move the window, Enter or a click
  // puts it down, Escape puts it back.
  gtk_window_begin_move_drag(GTK_WINDOW(widget), 0, x, y, gtk_get_current_event_time());
}

}  // namespace win::gtk
