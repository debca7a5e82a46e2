// Inside the GTK back end: what its files share. gtk_backend.cpp presents the windows and
// connects their signals to the handlers of gtk_input.cpp (what the user does) and gtk_paint.cpp
// (drawing); gtk_timers.cpp schedules timers and posted messages on the main loop, gtk_icons.cpp
// draws icons for the screen's scale, and gtk_theme.cpp takes the desktop's theme and settings.
#pragma once

#include <string>

#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/window.h"

// After every window-system header: GLib defines TRUE and FALSE as macros, which from here on
// stand for the same values.
#include <gtk/gtk.h>

namespace win::gtk {

inline gpointer AsData(HWND window) { return static_cast<gpointer>(window); }
inline HWND AsWindow(gpointer data) { return static_cast<HWND>(data); }

DWORD Style(HWND window);
RECT ClientRect(HWND window);
// The window system marks a mnemonic with '&' (and a real ampersand with "&&"); GTK with '_'.
std::string Mnemonic(const std::string& text);

// Signal handlers (gtk_input.cpp); `data` is the window's handle.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data);
gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data);
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data);
gboolean OnTopLevelButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data);
gboolean OnCustomButtonPress(GtkWidget*, GdkEventButton* event, gpointer data);
void OnClicked(GtkButton*, gpointer data);
gboolean OnChangeValue(GtkRange* range, GtkScrollType scroll, double value, gpointer data);
gboolean OnFocusIn(GtkWidget*, GdkEvent*, gpointer data);

// Drawing (gtk_paint.cpp); `data` is the window's handle.
gboolean OnDraw(GtkWidget*, cairo_t* cairo, gpointer data);
gboolean OnCustomDraw(GtkWidget* widget, cairo_t* cairo, gpointer data);
gboolean OnDrawFocus(GtkWidget* widget, cairo_t* cairo, gpointer);

// The desktop's theme and settings (gtk_theme.cpp).
// Puts the rules that fit the controls to their rectangles into `provider`, for the screen.
void ApplyControlCss(GtkCssProvider* provider);
void TakeThemeColors();
// Takes the desktop's animation setting now and at every change; returns the signal handler.
unsigned long FollowAnimationSetting();

}  // namespace win::gtk
