// CMenu: a wrapper of a menu handle that someone else owns (a window's system menu).
#pragma once

#include "platform/win/menu.h"

#pragma GCC visibility push(default)

class CMenu {
 public:
  HMENU GetSafeHmenu() const { return m_hMenu; }
  BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, LPCTSTR newItem = nullptr);
  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  UINT GetMenuState(UINT id, UINT flags) const;
  UINT EnableMenuItem(UINT id, UINT enable);

  HMENU m_hMenu = nullptr;
};

#pragma GCC visibility pop
