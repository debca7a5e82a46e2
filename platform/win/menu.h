// Menus and the system menu. A menu is a list of items (a command identifier and text, or a
// separator), each possibly greyed. A window with WS_SYSMENU has a system menu, made on first
// request with the standard items (restore, move, size, minimise, maximise, separator, close),
// each enabled as the window allows; the back end shows it, and a chosen item reaches the
// window as WM_SYSCOMMAND. The system menu goes with its window.
#pragma once

#include "platform/win/window_types.h"

#pragma GCC visibility push(default)

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

namespace win {

HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
// Returns the previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 for no such item.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// 0 for a separator, -1 for no such position.
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int bufferSize, UINT flags);
// The item's flags (MF_GRAYED, MF_DISABLED, MF_SEPARATOR), or (UINT)-1 for no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// Null for a window without WS_SYSMENU. With `revert` the menu goes back to the standard items
// and the result is null.
HMENU GetSystemMenu(HWND window, BOOL revert);

}  // namespace win

#pragma GCC visibility pop
