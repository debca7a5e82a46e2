/*
 * Reads and writes the accessibility state held in a window's record. The setters go through
 * Store, which finds the window, compares, writes and then notifies the back end, so the back end
 * can read the new state during the call. Announcements bypass that state and go straight to the
 * back end.
 */
#include "platform/win/accessibility.h"

#include <utility>

#include "platform/win/backend.h"
#include "platform/win/window_table.h"

namespace {

// Stores `value` in the window's `field` and tells the back end if it changed.
template <typename T>
BOOL Store(HWND window, T win::detail::AccessibleState::*field, T value) {
  win::detail::Window* w = win::detail::Find(window);
  if (w == nullptr) return FALSE;
  // An unchanged value counts as success but sends no notification; an AccessibleValue is equal
  // only when its text and three numbers all match.
  if (w->accessible.*field == value) return TRUE;
  w->accessible.*field = std::move(value);
  win::CurrentBackend().WindowChanged(window, win::WindowChange::Accessible);
  return TRUE;
}

}  // namespace

BOOL win::SetAccessibleRole(HWND window, AccessibleRole role) {
  return Store(window, &detail::AccessibleState::role, role);
}

win::AccessibleRole win::GetAccessibleRole(HWND window) {
  const detail::Window* w = detail::Find(window);
  return w != nullptr ? w->accessible.role : AccessibleRole::Default;
}

BOOL win::SetAccessibleValue(HWND window, AccessibleValue value) {
  // Wrapped explicitly because Store deduces one type from both the field and the value.
  return Store(window, &detail::AccessibleState::value,
               std::optional<AccessibleValue>(std::move(value)));
}

std::optional<win::AccessibleValue> win::GetAccessibleValue(HWND window) {
  const detail::Window* w = detail::Find(window);
  return w != nullptr ? w->accessible.value : std::nullopt;
}

BOOL win::SetAccessibleLabel(HWND window, HWND label) {
  return Store(window, &detail::AccessibleState::label, label);
}

HWND win::GetAccessibleLabel(HWND window) {
  const detail::Window* w = detail::Find(window);
  return w != nullptr ? w->accessible.label : nullptr;
}

BOOL win::AnnounceAccessibly(HWND window, std::string text) {
  if (detail::Find(window) == nullptr || text.empty()) return FALSE;
  // Nothing is stored or compared, so repeating a text announces it again.
  CurrentBackend().Announce(window, text);
  return TRUE;
}
