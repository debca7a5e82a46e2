// A program of its own that hosts a counter window on the window layer: a dialog with one
// counter (style 2, 324 x 52 pixels, 10 pixels in from the top left corner) and a default button
// "12356.89" that sets its value, so Enter sets it too. The smallest complete host: its own main()
// installs the default back end, starts the graphics functions the counter paints with, adds the
// dialog's template and runs the dialog.
#include <cstdio>

#include "counter/gauge_counter.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/mfc/afxwin.h"
#include "platform/mfc/default_backend.h"

constexpr WORD kHostDialog = 100;
constexpr int kSetButton = 1000;
constexpr UINT kCounterId = 10001;

class CHostDialog : public CDialog {
 public:
  CHostDialog() : CDialog(kHostDialog) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    const RECT rect{10, 10, 10 + 324, 10 + 52};
    counter.state.style = 2;  // 0, 1 or 2, and any layout field, before creation
    counter.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), "Counter",
                     WS_CHILD | WS_VISIBLE, rect, this, kCounterId);
    return TRUE;
  }

  // Any time after creation: the wheels roll there by themselves.
  void OnClickedSet() { counter.state.value = 12356.89; }

  DECLARE_MESSAGE_MAP()

 private:
  CGaugeCounter counter;
};

BEGIN_MESSAGE_MAP(CHostDialog, CDialog)
  ON_BN_CLICKED(kSetButton, &CHostDialog::OnClickedSet)
END_MESSAGE_MAP()

int main() {
  if (!win::InstallDefaultBackend()) {
    std::fprintf(stderr, "window_host: cannot open a display\n");
    return 1;
  }
  // The dialog's template, in dialog units of its font (8-point "MS Shell Dlg" is about
  // 1.5 pixels across and 2 down).
  win::AddDialogResource(
      kHostDialog, {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
                    0,
                    0,
                    0,
                    240,
                    70,
                    "Counter host",
                    "MS Shell Dlg",
                    8,
                    {{WC_BUTTON, "12356.89", kSetButton, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                      0, 6, 48, 60, 14}}});
  ULONG_PTR gdiplus = 0;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
  INT_PTR result = 0;
  {
    CHostDialog host;
    result = host.DoModal();
  }  // The counter's bitmaps go before the graphics functions stop.
  Gdiplus::GdiplusShutdown(gdiplus);
  return result == IDCANCEL ? 0 : 1;
}
