/*
 * Forwards to the global menu functions of the same names; the leading :: keeps each method from
 * calling itself.
 */
#include "platform/mfc/menu.h"

using namespace win;

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idNewItem, LPCTSTR newItem) {
  return ::AppendMenu(m_hMenu, flags, idNewItem, newItem);
}

// The cast turns a result of -1 into the largest UINT.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }

UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }

UINT CMenu::GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }

UINT CMenu::EnableMenuItem(UINT id, UINT enable) {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, id, enable));
}
