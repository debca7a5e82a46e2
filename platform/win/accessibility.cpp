#include "platform/win/accessibility.h"

#include "platform/win/backend.h"
#include "platform/win/window_table.h"

BOOL win::SetAccessibleText(HWND window, std::string text) {
  detail::Window* w = detail::Find(window);
  if (w == nullptr) return FALSE;
  if (w->accessibleText == text) return TRUE;
  w->accessibleText = std::move(text);
  CurrentBackend().WindowChanged(window, WindowChange::AccessibleText);
  return TRUE;
}

std::string win::GetAccessibleText(HWND window) {
  const detail::Window* w = detail::Find(window);
  return w != nullptr ? w->accessibleText : std::string();
}
