/*
 * Keeps all menus in one process-wide table from handle to item list, and builds and refreshes
 * each window's system menu on top of it. The public functions look their menu or item up through
 * Find and FindItem and report failure by their return value when there is none. GetSystemMenu
 * creates the menu on the first request and passes it through UpdateSystemMenu, which derives the
 * enabled items from the window's current style, owner and back end. Nothing here locks the table.
 */
#include "platform/win/menu.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win/backend.h"
#include "platform/win/core_parts.h"
#include "platform/win/messages.h"
#include "platform/win/window_table.h"

using namespace win;

namespace {

struct MenuItem {
  UINT flags;  // MF_GRAYED, MF_DISABLED, MF_SEPARATOR
  UINT_PTR id;
  std::string text;
};

struct Menus {
  std::map<HMENU, std::vector<MenuItem>> menus;
  std::uintptr_t nextHandle = 0x30000;
};

Menus& TheMenus() {
  static Menus menus;
  return menus;
}

// The pointer is good until that menu is destroyed. Pointers from FindItem are shorter-lived,
// since appending an item may move the list's storage.
std::vector<MenuItem>* Find(HMENU menu) {
  auto found = TheMenus().menus.find(menu);
  return found == TheMenus().menus.end() ? nullptr : &found->second;
}

// By position, separators count like other items; by command they are skipped, because they carry
// the identifier 0 and would otherwise answer for a real item with that identifier. The first
// match wins when identifiers repeat.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags) {
  std::vector<MenuItem>* items = Find(menu);
  if (items == nullptr) return nullptr;
  if ((flags & MF_BYPOSITION) != 0) return item < items->size() ? &(*items)[item] : nullptr;
  auto found = std::find_if(items->begin(), items->end(), [item](const MenuItem& i) {
    return (i.flags & MF_SEPARATOR) == 0 && i.id == item;
  });
  return found == items->end() ? nullptr : &*found;
}

constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED;

// Replaces the whole list, so items a program appended and any greyed states are lost. The menu
// must already be in the table.
void SetStandardItems(HMENU menu) {
  *Find(menu) = {{0, SC_RESTORE, "&Restore"},   {0, SC_MOVE, "&Move"},
                 {0, SC_SIZE, "&Size"},         {0, SC_MINIMIZE, "Mi&nimize"},
                 {0, SC_MAXIMIZE, "Ma&ximize"}, {MF_SEPARATOR, 0, ""},
                 {0, SC_CLOSE, "&Close"}};
}

}  // namespace

HMENU win::CreatePopupMenu() {
  const HMENU menu = reinterpret_cast<HMENU>(TheMenus().nextHandle);
  // Handles go up in steps of 4 (0x30000, 0x30004, ...) and are not given out again after
  // DestroyMenu, so a stale handle does not come to mean a newer menu.
  TheMenus().nextHandle += 4;
  TheMenus().menus[menu];
  return menu;
}

BOOL win::DestroyMenu(HMENU menu) { return TheMenus().menus.erase(menu) ? TRUE : FALSE; }

BOOL win::IsMenu(HMENU menu) { return Find(menu) ? TRUE : FALSE; }

BOOL win::AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  std::vector<MenuItem>* items = Find(menu);
  if (items == nullptr) return FALSE;
  if ((flags & MF_SEPARATOR) != 0) {
    items->push_back({MF_SEPARATOR, 0, ""});
  } else {
    // Only the state bits are stored. Later lookups tell separators apart by their flag, so no
    // other bits of the caller's flags may slip in.
    items->push_back({flags & kStateFlags, id, text ? text : ""});
  }
  return TRUE;
}

int win::EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* found = FindItem(menu, item, flags);
  if (found == nullptr) return -1;
  const int previous = static_cast<int>(found->flags & kStateFlags);
  // MF_ENABLED is 0, so enabling works by clearing the old state bits. For a greyed item set to
  // MF_ENABLED, 1 is returned and 0 stored; a separator found by position keeps its MF_SEPARATOR
  // bit.
  found->flags = (found->flags & ~kStateFlags) | (flags & kStateFlags);
  return previous;
}

int win::GetMenuItemCount(HMENU menu) {
  const std::vector<MenuItem>* items = Find(menu);
  return items ? static_cast<int>(items->size()) : -1;
}

UINT win::GetMenuItemID(HMENU menu, int position) {
  const MenuItem* item =
      position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item ? static_cast<UINT>(item->id) : static_cast<UINT>(-1);
}

// Without a usable buffer the full length is returned, so a caller can measure first. Otherwise
// the text is cut to leave room for the terminator: "&Restore" has 8 characters, and a buffer of 5
// receives "&Res" and the result 4. A result of 0 can mean no such item or an empty text.
int win::GetMenuString(HMENU menu, UINT item, LPSTR buffer, int bufferSize, UINT flags) {
  const MenuItem* found = FindItem(menu, item, flags);
  if (found == nullptr) return 0;
  if (buffer == nullptr || bufferSize <= 0) return static_cast<int>(found->text.size());
  const int count = std::min(static_cast<int>(found->text.size()), bufferSize - 1);
  std::memcpy(buffer, found->text.data(), static_cast<std::size_t>(count));
  buffer[count] = '\0';
  return count;
}

UINT win::GetMenuState(HMENU menu, UINT item, UINT flags) {
  const MenuItem* found = FindItem(menu, item, flags);
  return found ? found->flags : static_cast<UINT>(-1);
}

HMENU win::GetSystemMenu(HWND window, BOOL revert) {
  win::detail::Window* w = win::detail::Find(window);
  if (w == nullptr || (w->style & WS_SYSMENU) == 0) return nullptr;
  if (w->systemMenu == nullptr) {
    w->systemMenu = CreatePopupMenu();
    SetStandardItems(w->systemMenu);
  } else if (revert) {
    SetStandardItems(w->systemMenu);
  }
  // Refreshed on each request, as the standard items start out all enabled and the window may have
  // changed since the last one.
  win::detail::UpdateSystemMenu(*w);
  return revert ? nullptr : w->systemMenu;
}

// Does nothing until the menu has been requested once. Items are addressed by command, so one that
// is absent from the menu is simply not found. For a minimised window this leaves just Restore and
// Close enabled.
void win::detail::UpdateSystemMenu(Window& window) {
  if (window.systemMenu == nullptr) return;
  const bool iconic = (window.style & WS_MINIMIZE) != 0;
  auto enable = [&window](UINT id, bool enabled) {
    EnableMenuItem(window.systemMenu, id, enabled ? MF_ENABLED : MF_GRAYED);
  };
  enable(SC_RESTORE, iconic);
  enable(SC_MOVE, !iconic && win::CurrentBackend().CanBeginMove());
  enable(SC_SIZE, !iconic && (window.style & WS_THICKFRAME) != 0);
  // A window with a button in the desktop's task list can be minimised through it, so the menu
  // offers it too; an owned window goes with its owner, not on its own.
  enable(SC_MINIMIZE, !iconic && (window.owner == nullptr || (window.style & WS_MINIMIZEBOX) != 0));
  enable(SC_MAXIMIZE, !iconic && (window.style & WS_MAXIMIZEBOX) != 0);
  enable(SC_CLOSE, true);
}

void win::detail::DestroySystemMenu(Window& window) {
  if (window.systemMenu != nullptr) DestroyMenu(window.systemMenu);
  // Cleared so that a second call does nothing and no stale handle stays in the window record.
  window.systemMenu = nullptr;
}
