/*
 * Builds dialogs from templates, runs them modally or modeless, and turns keys and closing into
 * commands for the dialog procedure. Creation measures the template's font, converts dialog units
 * to pixels, makes the hidden window and then its controls, and only afterwards sends
 * WM_INITDIALOG and shows the result. The state shared by these steps is the window's dialog
 * record: EndDialog writes the outcome there, and the modal call reads it or receives it through a
 * pointer. Handlers may destroy the dialog at almost any point, so windows are looked up again
 * after messages have been sent.
 */
#include "platform/win/dialog.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>

#include "platform/win/backend.h"
#include "platform/win/core_parts.h"
#include "platform/win/menu.h"
#include "platform/win/resources.h"
#include "platform/win/system.h"
#include "platform/win/window_table.h"

using namespace win;

namespace {

using win::detail::Find;

// Lets unique_ptr drop the reference that pango's constructors hand over. The void pointer suits
// g_object_unref, so one deleter serves font maps, contexts and layouts.
struct GObjectDeleter {
  void operator()(void* object) const { g_object_unref(object); }
};
struct FontDescriptionDeleter {
  void operator()(PangoFontDescription* description) const {
    pango_font_description_free(description);
  }
};
struct FontMetricsDeleter {
  void operator()(PangoFontMetrics* metrics) const { pango_font_metrics_unref(metrics); }
};

constexpr double kDotsPerInch = 96.0;

// Lays out the alphabet in both cases for the width and takes ascent plus descent for the height.
// The font map and context are private to the call, so the resolution set here affects no other
// text.
SIZE MeasureBaseUnits(const std::string& fontName, int pointSize) {
  std::unique_ptr<PangoFontMap, GObjectDeleter> fontMap(pango_cairo_font_map_new());
  std::unique_ptr<PangoContext, GObjectDeleter> context(
      pango_font_map_create_context(fontMap.get()));
  pango_cairo_context_set_resolution(context.get(), kDotsPerInch);
  std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> description(
      pango_font_description_new());
  pango_font_description_set_family(description.get(), fontName.c_str());
  // Pango counts font sizes in 1/PANGO_SCALE of a point.
  pango_font_description_set_size(description.get(), pointSize * PANGO_SCALE);

  std::unique_ptr<PangoLayout, GObjectDeleter> layout(pango_layout_new(context.get()));
  pango_layout_set_font_description(layout.get(), description.get());
  pango_layout_set_text(layout.get(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout.get(), &width, &height);

  std::unique_ptr<PangoFontMetrics, FontMetricsDeleter> metrics(
      pango_context_get_metrics(context.get(), description.get(), nullptr));
  const int cellHeight = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics.get()) +
                                      pango_font_metrics_get_descent(metrics.get()));
  // The average of 52 widths, rounded to nearest.
  return {(width / 26 + 1) / 2, cellHeight};
}

// Rounds to nearest with halves away from zero; the denominator must be positive. The product is
// formed in long long so that it can't overflow a 32-bit LONG. 7 * 6 / 4 is 10.5 and gives (42 +
// 2) / 4 = 11; -7 gives -11, because the negative branch rounds the magnitude.
LONG MulDivRounded(LONG value, LONG numerator, LONG denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<LONG>(product >= 0 ? (product + half) / denominator
                                        : -((-product + half) / denominator));
}

// Converts the size apart from the position, so that controls of equal size in the template stay
// equal in pixels wherever they stand. With a base width of 6, x = 7 and cx = 7 give left 11 and
// right 22, whereas converting the edge at 14 directly, as MapDialogRect does, gives 21.
RECT ToPixels(SIZE base, short x, short y, short cx, short cy) {
  const LONG left = MulDivRounded(x, base.cx, 4);
  const LONG top = MulDivRounded(y, base.cy, 8);
  return {left, top, left + MulDivRounded(cx, base.cx, 4), top + MulDivRounded(cy, base.cy, 8)};
}

bool IsPushButton(HWND window) {
  char className[16] = {};
  GetClassName(window, className, sizeof className);
  return std::string_view(className) == WC_BUTTON;
}

// Makes the dialog and its controls but neither initialises nor shows them; InitDialog does that.
// Returns null, leaving no window behind, when the template is null or a window can't be made.
HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                        DLGPROC procedure) {
  if (dialogTemplate == nullptr) return nullptr;
  const std::string fontName =
      dialogTemplate->fontName.empty() ? "MS Shell Dlg" : dialogTemplate->fontName;
  const int pointSize = dialogTemplate->pointSize ? dialogTemplate->pointSize : 8;
  const SIZE base = win::DialogBaseUnits(fontName, pointSize);

  RECT rect =
      ToPixels(base, dialogTemplate->x, dialogTemplate->y, dialogTemplate->cx, dialogTemplate->cy);
  // Template coordinates count from the client area of the owner's top-level window, or from the
  // screen's origin when there is none.
  POINT origin{0, 0};
  if (HWND top = win::detail::TopLevelOf(owner)) ClientToScreen(top, &origin);
  const HWND dialog = CreateWindowEx(
      dialogTemplate->exStyle, WC_DIALOG, dialogTemplate->caption.c_str(),
      dialogTemplate->style & ~WS_VISIBLE, origin.x + rect.left, origin.y + rect.top,
      rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, instance, nullptr);
  win::detail::Window* w = Find(dialog);
  if (w == nullptr) return nullptr;
  // The record is attached only after CreateWindowEx has returned, so messages sent during
  // creation find none and DefDlgProc doesn't pass them to the dialog procedure.
  w->dialog.emplace();
  w->dialog->procedure = procedure;
  w->dialog->fontName = fontName;
  w->dialog->pointSize = pointSize;
  w->dialog->baseUnits = base;

  for (const DialogItemTemplate& item : dialogTemplate->items) {
    const RECT r = ToPixels(base, item.x, item.y, item.cx, item.cy);
    // WS_CHILD is forced on because GetDlgCtrlID reports an id only for child windows; without it
    // the control couldn't be found by its id.
    const HWND control = CreateWindowEx(
        item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, r.left,
        r.top, r.right - r.left, r.bottom - r.top, dialog,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<LONG_PTR>(item.id))), instance,
        nullptr);
    if (control == nullptr) {
      // One failed control fails the whole dialog.
      DestroyWindow(dialog);
      return nullptr;
    }
    if (item.icon != 0) {
      SendMessage(control, STM_SETICON,
                  reinterpret_cast<WPARAM>(LoadIcon(instance, MAKEINTRESOURCE(item.icon))), 0);
    }
  }
  return dialog;
}

// WM_INITDIALOG, the focus it asks for, and showing the dialog.
bool InitDialog(HWND dialog, LPARAM initParam, bool show) {
  const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // A nonzero result asks for the default focus; zero means that the procedure has dealt with the
  // focus itself.
  const LRESULT setFocus =
      SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  // The procedure may have destroyed the dialog while initialising it.
  if (!IsWindow(dialog)) return false;
  // The first tab stop is looked up afresh, since the procedure may have disabled or hidden the
  // one it was offered.
  if (setFocus) SetFocus(GetNextDlgTabItem(dialog, nullptr, FALSE));
  if (show) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog);
}

}  // namespace

SIZE win::DialogBaseUnits(const std::string& fontName, int pointSize) {
  // Every dialog with the same font and size shares one entry, so the pango layout is paid for
  // once. try_emplace reports whether the pair is new, and only then is it measured.
  static std::map<std::pair<std::string, int>, SIZE> measured;
  auto [it, inserted] = measured.try_emplace({fontName, pointSize});
  if (inserted) it->second = MeasureBaseUnits(fontName, pointSize);
  return it->second;
}

std::optional<win::DialogFont> win::GetDialogFont(HWND dialog) {
  const win::detail::Window* w = Find(dialog);
  if (w == nullptr || !w->dialog) return std::nullopt;
  return DialogFont{w->dialog->fontName, w->dialog->pointSize, w->dialog->baseUnits};
}

HWND win::CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                                    HWND owner, DLGPROC procedure, LPARAM initParam) {
  const HWND dialog = CreateDialogWindow(instance, dialogTemplate, owner, procedure);
  if (dialog == nullptr) return nullptr;
  // Reading the style needs no null check: a null template has already made CreateDialogWindow
  // return null.
  return InitDialog(dialog, initParam, (dialogTemplate->style & WS_VISIBLE) != 0) ? dialog
                                                                                  : nullptr;
}

INT_PTR win::DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                                    HWND owner, DLGPROC procedure, LPARAM initParam) {
  INT_PTR result = -1;
  const HWND ownerTop = win::detail::TopLevelOf(owner);
  // Remembered so that only an owner disabled by this call is enabled again. A nested dialog whose
  // owner was already disabled leaves it that way.
  const bool ownerWasEnabled = ownerTop != nullptr && IsWindowEnabled(ownerTop);
  if (ownerWasEnabled) EnableWindow(ownerTop, FALSE);

  const HWND dialog = CreateDialogWindow(instance, dialogTemplate, owner, procedure);
  if (dialog != nullptr && InitDialog(dialog, initParam, true)) {
    win::detail::Window* w = Find(dialog);
    // From here EndDialog writes straight into the local result, so the value survives even if the
    // dialog is destroyed before the loop returns.
    w->dialog->resultOut = &result;
    // EndDialog may have been called during WM_INITDIALOG, before the pointer was set. Its value
    // is then in the record, and starting the loop would wait for an end that has already
    // happened.
    if (w->dialog->ended) {
      result = w->dialog->result;
    } else {
      w->dialog->modalLoopRunning = true;
      win::CurrentBackend().RunModalLoop(dialog);
      // The window may be gone once the loop returns, so the earlier pointer must not be used.
      if (win::detail::Window* after = Find(dialog)) after->dialog->modalLoopRunning = false;
    }
  }
  // The owner comes back before the dialog goes, so that the owner can take the focus.
  if (ownerWasEnabled && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
  if (win::detail::Window* w = Find(dialog)) {
    // Cleared before destruction, because handlers run by it could call EndDialog and the pointer
    // leads into this call's stack frame.
    w->dialog->resultOut = nullptr;
    DestroyWindow(dialog);
  }
  return result;
}

INT_PTR win::DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                            LPARAM initParam) {
  return DialogBoxIndirectParam(instance, win::FindDialogResource(templateName), owner, procedure,
                                initParam);
}

// Records the outcome and asks a running loop to stop, but doesn't destroy the window. For a
// modeless dialog it therefore only sets the record, and the caller must destroy the window.
BOOL win::EndDialog(HWND dialog, INT_PTR result) {
  win::detail::Window* w = Find(dialog);
  if (w == nullptr || !w->dialog) return FALSE;
  w->dialog->ended = true;
  w->dialog->result = result;
  if (w->dialog->resultOut != nullptr) *w->dialog->resultOut = result;
  if (w->dialog->modalLoopRunning) win::CurrentBackend().EndModalLoop(dialog);
  return TRUE;
}

LRESULT win::DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const win::detail::Window* w = Find(dialog);
  if (w == nullptr) return 0;
  if (w->dialog && w->dialog->procedure != nullptr) {
    // Zero means not handled, so a procedure can't return 0 as a final answer: the dialog manager
    // still acts on the message.
    if (const INT_PTR handled = w->dialog->procedure(dialog, message, wParam, lParam)) {
      return handled;
    }
    // The procedure may have destroyed the dialog, which would leave the earlier pointer dangling;
    // the cases below look the window up again.
    if (Find(dialog) == nullptr) return 0;
  }
  switch (message) {
    case WM_INITDIALOG:
      return 0;
    case WM_CLOSE: {
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // A disabled Cancel button blocks closing. Without such a button the command is still sent,
      // with a null control handle. Either way the window itself stays until the procedure acts.
      if (cancel == nullptr || IsWindowEnabled(cancel)) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(cancel));
      }
      return 0;
    }
    case DM_GETDEFID:
      for (HWND child : Find(dialog)->children) {
        if (IsPushButton(child) && (GetWindowLongPtr(child, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON) {
          // The high word marks a real answer, so that a default button with id 0 differs from
          // having none.
          return MAKELRESULT(static_cast<WORD>(GetDlgCtrlID(child)), DC_HASDEFID);
        }
      }
      return 0;
    case DM_SETDEFID:
      for (HWND child : Find(dialog)->children) {
        if (!IsPushButton(child)) continue;
        win::detail::Window* button = Find(child);
        // The low four bits hold the button's kind. They are cleared on every button before the
        // match is set, so the former default loses its mark; an id that matches nothing leaves no
        // default.
        button->style &= ~DWORD{0xF};
        if (button->id == wParam) button->style |= BS_DEFPUSHBUTTON;
        win::CurrentBackend().WindowChanged(child, win::WindowChange::ControlState);
      }
      return TRUE;
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

// Searches direct children only, and the first match wins when ids repeat. Returns null when
// nothing matches.
HWND win::GetDlgItem(HWND dialog, int id) {
  const win::detail::Window* w = Find(dialog);
  if (w == nullptr) return nullptr;
  for (HWND child : w->children) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  return nullptr;
}

void win::detail::RegisterDialogClass() {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefDlgProc;
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = WC_DIALOG;
  RegisterClass(&windowClass);
}

int win::GetDlgCtrlID(HWND window) {
  const win::detail::Window* w = Find(window);
  return w != nullptr && (w->style & WS_CHILD) != 0 ? static_cast<int>(w->id) : 0;
}

BOOL win::SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  const HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowText(item, text) : FALSE;
}

// A missing control yields 0, which the caller can't tell from a control that answered 0.
LRESULT win::SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, message, wParam, lParam) : 0;
}

HWND win::GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const win::detail::Window* w = Find(dialog);
  if (w == nullptr) return nullptr;
  std::vector<HWND> stops;
  for (HWND child : w->children) {
    // The control's own visibility: a dialog sets its focus before it shows itself.
    const LONG_PTR style = GetWindowLongPtr(child, GWL_STYLE);
    if ((style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0) {
      stops.push_back(child);
    }
  }
  if (stops.empty()) return nullptr;
  const auto at = std::find(stops.begin(), stops.end(), control);
  // A control that is no tab stop, such as one just disabled, is treated like null, and the search
  // starts from an end.
  if (at == stops.end()) return previous ? stops.back() : stops.front();
  const std::size_t index = static_cast<std::size_t>(at - stops.begin());
  const std::size_t count = stops.size();
  // The count is added before subtracting because the index is unsigned. With three stops,
  // stepping back from index 0 gives (0 + 3 - 1) % 3 = 2, the last one. A lone stop leads back to
  // itself.
  return stops[previous ? (index + count - 1) % count : (index + 1) % count];
}

// Converts each edge by itself, in place, and leaves the rectangle untouched when it returns
// FALSE.
BOOL win::MapDialogRect(HWND dialog, RECT* rect) {
  const win::detail::Window* w = Find(dialog);
  if (w == nullptr || !w->dialog || rect == nullptr) return FALSE;
  const SIZE base = w->dialog->baseUnits;
  *rect = {MulDivRounded(rect->left, base.cx, 4), MulDivRounded(rect->top, base.cy, 8),
           MulDivRounded(rect->right, base.cx, 4), MulDivRounded(rect->bottom, base.cy, 8)};
  return TRUE;
}

// Returns true when the key has been used up and false when the caller should go on handling it. A
// disabled top-level window, such as the owner of a modal dialog, takes no keys.
bool win::events::KeyPressed(HWND window, UINT virtualKey, bool alt, bool shift) {
  const HWND top = win::detail::TopLevelOf(window);
  const win::detail::Window* w = Find(top);
  if (w == nullptr || !IsWindowEnabled(top)) return false;
  // With no menu bar to take it, F10 opens the window's menu, as Alt+Space does.
  if ((alt && virtualKey == VK_SPACE) || (!alt && !shift && virtualKey == VK_F10)) {
    if (HMENU menu = GetSystemMenu(top, FALSE)) {
      POINT at{0, 0};
      ClientToScreen(top, &at);
      win::CurrentBackend().ShowSystemMenu(top, menu, at);
      return true;
    }
    return false;
  }
  if (!alt && ((shift && virtualKey == VK_F10) || virtualKey == VK_APPS)) {
    const HWND focus = GetFocus();
    // The focused window is asked only if it belongs to this top-level window; otherwise the
    // top-level window is asked itself.
    const HWND target = focus != nullptr && win::detail::TopLevelOf(focus) == top ? focus : top;
    // (-1, -1): asked for by key, to be shown where the window chooses.
    SendMessage(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), static_cast<LPARAM>(-1));
    return true;
  }
  if (alt) return false;
  if (!w->dialog) return false;
  int id = 0;
  if (virtualKey == VK_ESCAPE) {
    id = IDCANCEL;
  } else if (virtualKey == VK_RETURN) {
    const HWND focus = GetFocus();
    // A focused push button that is a direct child takes Enter ahead of the default button.
    if (focus != nullptr && GetParent(focus) == top && IsPushButton(focus)) {
      id = GetDlgCtrlID(focus);
    } else {
      // Asked by message, so that the dialog procedure can name a default of its own before the
      // manager searches the buttons.
      const LRESULT defId = SendMessage(top, DM_GETDEFID, 0, 0);
      id = HIWORD(static_cast<std::uintptr_t>(defId)) == DC_HASDEFID
               ? LOWORD(static_cast<std::uintptr_t>(defId))
               : IDOK;
    }
  } else {
    return false;
  }
  const HWND button = GetDlgItem(top, id);
  // A disabled button suppresses the command, yet the key still counts as used. An id without a
  // control is sent with a null handle, so Escape works in a dialog that has no Cancel button.
  if (button == nullptr || IsWindowEnabled(button)) {
    SendMessage(top, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
  }
  return true;
}
