#include "platform/win/gtk/gtk_backend.h"

#include <cmath>
#include <memory>

#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"

// Last: GTK comes with it.
#include "platform/win/gtk/gtk_backend_parts.h"
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

using namespace win;

namespace win::gtk {
namespace {

struct EventDeleter {
  void operator()(GdkEvent* event) const { gdk_event_free(event); }
};

struct MenuChoice {
  HWND window;
  UINT id;
};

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

}  // namespace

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

void OnClicked(GtkButton*, gpointer data) { events::ButtonClicked(AsWindow(data)); }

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
