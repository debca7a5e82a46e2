/*
 * Runs MFC-style dialogs modally on the headless back end, with no user and no screen. The
 * templates are registered once for the suite. A test then installs a modal driver, a callback
 * that gets the dialog's window from inside DoModal, checks its state, plays user events and ends
 * the dialog. The value DoModal returns, and the fields CTestDlg's handlers fill in, show whether
 * messages took the right way through the message map. The same driver also serves a dialog opened
 * from within another one, so it has to tell the two apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/win/headless/headless_backend.h"

using namespace win;

namespace {

constexpr UINT kMainTemplate = 202;
constexpr UINT kAboutTemplate = 200;
// The low four bits are zero because OnSysCommand masks them off before comparing: 16 is 0x10, and
// 0x10 & 0xFFF0 is still 0x10.
constexpr UINT kAboutCommand = 16;

void AddTemplates() {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
  win::AddDialogResource(
      kMainTemplate, {style | WS_VISIBLE,
                      0,
                      0,
                      0,
                      416,
                      151,
                      "Main",
                      "MS Shell Dlg",
                      8,
                      {
                          {WC_BUTTON, "0", 1001, WS_VISIBLE | WS_TABSTOP, 0, 258, 16, 50, 14},
                          {TRACKBAR_CLASS, "", 1003,
                           WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS, 0, 282, 48, 100, 15},
                          {WC_STATIC, "", 1004, WS_VISIBLE, 0, 260, 49, 18, 14},
                      }});
  // OK is the one item and the default button, so Enter ends this dialog with IDOK.
  win::AddDialogResource(
      kAboutTemplate,
      {style,
       0,
       0,
       0,
       170,
       62,
       "About",
       "MS Shell Dlg",
       8,
       {{WC_BUTTON, "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 113, 41, 50, 14}}});
}

// The shape of a demo dialog: a trackbar bound by data exchange, a button, a label, and an
// item of its own in the system menu that runs another dialog.
class CTestDlg : public CDialog {
 public:
  CTestDlg() : CDialog(kMainTemplate) {}

  CSliderCtrl slider;
  int clicks = 0;
  int aboutResult = 0;
  double step = 0.0;
  CWnd* scrolledBy = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    // Ties the member to control 1003, so that calls on slider reach that window.
    DDX_Control(dx, 1003, slider);
  }
  BOOL OnInitDialog() override {
    // Has to come first: the base class runs DoDataExchange, and until then slider has no window
    // to take the settings below.
    CDialog::OnInitDialog();
    // FALSE asks for the window's own menu for editing; TRUE would reset it to the standard items
    // instead.
    if (CMenu* menu = GetSystemMenu(FALSE)) {
      menu->AppendMenu(MF_SEPARATOR);
      menu->AppendMenu(MF_STRING, kAboutCommand, "&About...");
    }
    slider.SetRangeMin(20);
    slider.SetRangeMax(300);
    slider.SetPageSize(30);
    slider.SetLineSize(10);
    slider.SetPos(20);
    SetDlgItemText(1004, "0.2");
    // TRUE leaves the choice of the first focus to the dialog manager.
    return TRUE;
  }
  void OnSysCommand(UINT id, LPARAM lParam) {
    // Windows uses the low four bits of a WM_SYSCOMMAND id itself, so they are masked off: 0x0013
    // would count as 0x0010, which is this command.
    if ((id & 0xFFF0) == kAboutCommand) {
      CDialog about(kAboutTemplate);
      // Runs a second modal loop inside this handler, so the handler returns after the About
      // dialog has ended.
      aboutResult = static_cast<int>(about.DoModal());
    } else {
      // Close, minimise and the other standard commands take effect in the base class; without
      // this call they would do nothing.
      CDialog::OnSysCommand(id, lParam);
    }
  }
  void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    scrolledBy = scrollBar;
    // Position 20 stands for 0.2, the label's first text, and 300 for 3.0. The divisor is a
    // double, so the fraction is kept.
    step = slider.GetPos() / 100.0;
    CDialog::OnHScroll(code, pos, scrollBar);
  }
  void OnClickedZero() { ++clicks; }
  HCURSOR OnQueryDragIcon() { return LoadCursor(nullptr, IDC_ARROW); }
  DECLARE_MESSAGE_MAP()
};

// Messages without an entry here go on to CDialog's map, which is where IDOK and IDCANCEL are
// handled.
BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_BN_CLICKED(1001, &CTestDlg::OnClickedZero)
  ON_WM_HSCROLL()
  ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

class DialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { AddTemplates(); }
  // Drivers capture locals of their test by reference, so one left installed would refer to
  // objects that are gone.
  void TearDown() override { headless.SetModalDriver(nullptr); }

  win::headless::HeadlessBackend& headless = win::headless::Use();
};

TEST_F(DialogTest, InitDialogBindsControlsAndHandlersRun) {
  CTestDlg dialog;
  // Called from within DoModal once OnInitDialog has run. A failing ASSERT leaves just this
  // lambda, and then nothing has ended the dialog.
  headless.SetModalDriver([&dialog](HWND window) {
    ASSERT_EQ(dialog.m_hWnd, window);
    ASSERT_EQ(dialog.slider.m_hWnd, GetDlgItem(window, 1003));
    EXPECT_EQ(dialog.slider.GetPos(), 20);
    EXPECT_EQ(dialog.slider.GetRangeMin(), 20);
    EXPECT_EQ(dialog.slider.GetRangeMax(), 300);
    EXPECT_EQ(dialog.slider.GetPageSize(), 30);
    EXPECT_EQ(dialog.slider.GetLineSize(), 10);
    char label[16] = {};
    GetWindowText(GetDlgItem(window, 1004), label, sizeof label);
    EXPECT_STREQ(label, "0.2");
    const HMENU menu = GetSystemMenu(window, FALSE);
    // Seven standard items, then the separator at index 7 and the About item at index 8.
    ASSERT_EQ(GetMenuItemCount(menu), 9);
    EXPECT_EQ(GetMenuState(menu, 7, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, 8), kAboutCommand);

    win::events::ButtonClicked(GetDlgItem(window, 1001));
    EXPECT_EQ(dialog.clicks, 1);
    win::events::TrackbarScrolled(dialog.slider.m_hWnd, 300, TB_THUMBPOSITION);
    EXPECT_EQ(dialog.step, 3.0);
    // The handler gets the bound member itself, not a temporary wrapper for the same handle.
    EXPECT_EQ(dialog.scrolledBy, &dialog.slider);
    win::events::MenuCommand(window, SC_MINIMIZE);  // passed on to default processing
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(SendMessage(window, WM_QUERYDRAGICON, 0, 0),
              reinterpret_cast<LRESULT>(LoadCursor(nullptr, IDC_ARROW)));
    win::events::KeyPressed(window, VK_ESCAPE, false);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The C++ objects outlive their windows, and both handles are cleared by the time DoModal
  // returns.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(dialog.slider.m_hWnd, nullptr);
}

TEST_F(DialogTest, DefaultOkAndCancelEndTheDialog) {
  struct Case {
    const char* how;
    std::function<void(HWND)> end;
    INT_PTR result;
  };
  const Case cases[] = {
      {"Escape", [](HWND d) { win::events::KeyPressed(d, VK_ESCAPE, false); }, IDCANCEL},
      {"Enter on the trackbar",
       [](HWND d) {
         // Moves the focus off button 1001, which would take Enter as its own click. The template
         // has no default button, so Enter then means IDOK.
         SetFocus(GetDlgItem(d, 1003));
         win::events::KeyPressed(d, VK_RETURN, false);
       },
       IDOK},
      {"close box", [](HWND d) { win::events::CloseRequested(d); }, IDCANCEL},
      {"system menu Close", [](HWND d) { win::events::MenuCommand(d, SC_CLOSE); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    CTestDlg dialog;
    headless.SetModalDriver(c.end);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
  }
  // A command that nothing handles ends nothing; EndDialog ends with any result.
  CTestDlg dialog;
  headless.SetModalDriver([&dialog](HWND window) {
    // Id 7 has no entry in the message map.
    SendMessage(window, WM_COMMAND, 7, 0);
    EXPECT_TRUE(IsWindow(window));
    dialog.EndDialog(77);
  });
  EXPECT_EQ(dialog.DoModal(), 77);
}

TEST_F(DialogTest, SystemMenuItemRunsANestedModalDialogOwnedByTheMainWindow) {
  CWinAppEx app;
  CTestDlg dialog;
  // The About dialog is constructed without a parent, and MFC then takes the application's main
  // window as its owner.
  app.m_pMainWnd = &dialog;
  std::vector<std::string> seen;
  // Runs once per modal loop: first for Main, then for About while the first call is still inside
  // MenuCommand. The captions are therefore seen in the order Main, About.
  headless.SetModalDriver([&](HWND window) {
    char caption[16] = {};
    GetWindowText(window, caption, sizeof caption);
    seen.push_back(caption);
    if (seen.back() == "About") {
      EXPECT_EQ(GetParent(window), dialog.m_hWnd);
      EXPECT_FALSE(IsWindowEnabled(dialog.m_hWnd));
      EXPECT_EQ(GetFocus(), GetDlgItem(window, IDOK));
      win::events::KeyPressed(window, VK_RETURN, false);
    } else {
      // Returns after the nested dialog has closed, so the next line checks that its owner has
      // been enabled again.
      win::events::MenuCommand(window, kAboutCommand);
      EXPECT_TRUE(IsWindowEnabled(window));
      win::events::KeyPressed(window, VK_ESCAPE, false);
    }
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(seen, (std::vector<std::string>{"Main", "About"}));
  EXPECT_EQ(dialog.aboutResult, IDOK);
}

}  // namespace
