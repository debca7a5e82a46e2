// Inside the window-system core: what its parts offer one another beyond their public headers.
// Each stands on the window table (window_table.h), which calls none of them.
#pragma once

#include "platform/win/window_table.h"

namespace win::detail {

// The system's own window classes, each registered by the part that implements it when the
// window system starts (InstallBackend): the push button, the static control and the trackbar
// (controls.cpp), and the dialog box (dialog.cpp).
void RegisterControlClasses();
void RegisterDialogClass();

// The system menu's items follow the window's state; the menu goes with its window (menu.cpp).
void UpdateSystemMenu(Window& window);
void DestroySystemMenu(Window& window);

}  // namespace win::detail
