// Dialogs: windows of the dialog class ("#32770") made from a template whose coordinates are
// dialog units of the template's font, with their controls made from the template's items in
// order (which is also their tab order). The dialog manager answers what the dialog procedure
// leaves: WM_CLOSE and Escape become IDCANCEL, Enter the focused push button or else the
// default one (IDOK when there is none), and a modal dialog runs until EndDialog.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/window.h"

#pragma GCC visibility push(default)

// Dialog styles
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;

// Control classes and styles
inline constexpr LPCSTR WC_BUTTON = "Button";
inline constexpr LPCSTR WC_STATIC = "Static";
inline constexpr LPCSTR WC_DIALOG = "#32770";
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_NOPREFIX = 0x0080;

// Messages of the dialog manager and of its controls
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;

// One control of a dialog template. A static icon (SS_ICON) names its icon resource in `icon`.
struct DialogItemTemplate {
  std::string className;
  std::string text;
  int id;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  WORD icon = 0;
};

// A dialog as the program's resources hold it; sizes in dialog units of `fontName` at
// `pointSize` points.
struct DialogTemplate {
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  std::string caption;
  std::string fontName;
  WORD pointSize;
  std::vector<DialogItemTemplate> items;
};

namespace win {

// Runs the dialog modally: its owner is disabled meanwhile and the call returns what EndDialog
// was given, or -1 when the dialog could not be made or its loop ended without EndDialog.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                               DLGPROC procedure, LPARAM initParam);
// The same for a template of the program's resources (see resources.h).
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                       LPARAM initParam);
// A modeless dialog: made, given WM_INITDIALOG, and shown if its style says so.
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                               DLGPROC procedure, LPARAM initParam);
// Ends a modal dialog's loop; the dialog is destroyed once the loop has returned.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The dialog class's window procedure: the dialog procedure first, then the dialog manager.
// A dialog procedure that handles a message returns its result directly.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The next (or previous) control with WS_TABSTOP, WS_VISIBLE and not WS_DISABLED after
// `control`, wrapping; the first (or last) one for a null `control`.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels: x·baseX/4 and y·baseY/8, rounded to nearest.
BOOL MapDialogRect(HWND dialog, RECT* rect);

// The font of a dialog's template, in which a back end presents the dialog's controls.
struct DialogFont {
  std::string name;
  int pointSize;
  SIZE baseUnits;
};
// Empty for a window that is no dialog.
std::optional<DialogFont> GetDialogFont(HWND dialog);

// The dialog base units of a font: baseX is the average width of the 52 letters A-Z and a-z,
// baseY the font's height (ascent + descent), in pixels at 96 dots per inch, measured once
// per font through pango.
SIZE DialogBaseUnits(const std::string& fontName, int pointSize);

}  // namespace win

#pragma GCC visibility pop
