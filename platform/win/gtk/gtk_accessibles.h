// The GTK widgets whose accessibles (ATK objects, which the desktop reads through AT-SPI) tell
// what the core knows of a window beyond what GTK can see (platform/win/accessibility.h):
// - a dialog's content, whose accessible lists only the children a user can perceive: shown
//   ones, and no static icon without a name (a decoration);
// - a custom window's drawing area, whose accessible has the role its owner gave it and
//   exposes the owner's value as text (AtkText), as a value (AtkValue, read-only) and, for
//   screen readers that read neither, as its description;
// - a trackbar's scale, whose AtkValue is its owner's value in the owner's units when the owner
//   gave one, with the owner's text as its value text and as its "valuetext" attribute; a value
//   set by assistive technology moves the trackbar as the user would.
// Each such widget knows its window's handle (SetWindowOf); an accessible whose window or
// widget has gone reports nothing.
#pragma once

#include <string>

#include "platform/win/window_types.h"

using GtkWidget = struct _GtkWidget;

namespace win::gtk {

GtkWidget* NewDialogContent();
GtkWidget* NewCustomArea();
GtkWidget* NewTrackbarScale();

void SetWindowOf(GtkWidget* widget, HWND window);

// Shows or hides a child of a dialog's content, and tells assistive technologies that it came
// or went.
void ShowChild(GtkWidget* child, bool visible);

// The window's role, value or label changed in the core: the widget's accessible takes them,
// with `label` (or null) as the widget that labels it, and tells assistive technologies what
// changed.
void UpdateAccessible(GtkWidget* widget, GtkWidget* label);

void Announce(GtkWidget* widget, const std::string& text);

}  // namespace win::gtk
