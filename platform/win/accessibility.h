// What assistive technologies (screen readers, magnifiers) learn of a window beyond its text,
// which is its name, and beyond what its class implies: its role, the value it shows (a number
// painted as digit wheels, a trackbar's setting as its owner shows it), the static that labels
// it, and short messages to be spoken. The owner sets them when what the window shows changes
// in meaning, not on every repaint; the core keeps them with the window and the back end hands
// them to the desktop's accessibility interface.
#pragma once

#include <optional>
#include <string>

#include "platform/win/window_types.h"

#pragma GCC visibility push(default)

namespace win {

enum class AccessibleRole {
  Default,  // what the window's class makes it (a button, a trackbar, a drawing of its own)
  Status,   // a read-only display of a value that changes, read politely when it does
};

// A value in the units the window shows it in; the text is the value as the window shows it,
// and current lies in minimum..maximum.
struct AccessibleValue {
  std::string text;
  double current = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;

  bool operator==(const AccessibleValue&) const = default;
};

// Each setter returns FALSE for a stale window and tells the back end only of a real change.
BOOL SetAccessibleRole(HWND window, AccessibleRole role);
AccessibleRole GetAccessibleRole(HWND window);

BOOL SetAccessibleValue(HWND window, AccessibleValue value);
// None for a stale window or one whose owner set none.
std::optional<AccessibleValue> GetAccessibleValue(HWND window);

// `label` (a static, or null for none) tells what `window` is or holds.
BOOL SetAccessibleLabel(HWND window, HWND label);
HWND GetAccessibleLabel(HWND window);

// Asks assistive technologies to speak `text` for the window when they are next idle, without
// interrupting the user. FALSE for a stale window or an empty text.
BOOL AnnounceAccessibly(HWND window, std::string text);

}  // namespace win

#pragma GCC visibility pop
