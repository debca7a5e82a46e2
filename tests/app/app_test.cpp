/*
 * Drives the real application object and its dialogs on the headless back end, and checks layout,
 * texts, tab order, icons, menus, rolling counters, the trackbar and the About box. A modal dialog
 * blocks its caller until it ends, so the fixture hooks a driver into the back end that calls
 * onMain or onAbout while the dialog is up; a test sets these before it calls Run() or DoModal().
 * Input enters through win::events, and the wheels roll on a manual clock. theApp and initGdiPlus
 * outlive a single test, so start counts are compared with a value read beforehand. The last test
 * needs no dialog and reads only the version record and the icon.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "app/init_gdiplus.h"
#include "app/resource.h"
#include "app/tamsel_gauge_counter.h"
#include "app/tamsel_gauge_counter_dlg.h"
#include "app/version_info.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/accessibility.h"
#include "platform/win/headless/headless_backend.h"
#include "tests/support/gdiplus_session.h"

using namespace win;

namespace {

// The dialog font resolves to DejaVu Sans, whatever fonts the machine has.
[[maybe_unused]] const bool fontsPinned = [] {
  // Runs while the variable is initialised, so before any test here lays out a dialog. The pixel
  // numbers below hold only for this font.
  tgc_test::PinTestFonts();
  return true;
}();

// The buffer starts zeroed, so a call that writes nothing yields an empty string. A text to be
// compared must fit in 255 bytes plus the terminator.
std::string Text(HWND window) {
  char text[256] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

// Only the top left corner is mapped; the size is carried over from the screen rectangle. With the
// dialog's client area at (100, 50), a child at 121, 73, 499, 125 on screen maps to (21, 23), and
// 21 + 499 - 121 gives 399, 23 + 125 - 73 gives 75.
RECT ClientRectOf(HWND dialog, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  POINT topLeft{rect.left, rect.top};
  ScreenToClient(dialog, &topLeft);
  return {topLeft.x, topLeft.y, topLeft.x + rect.right - rect.left,
          topLeft.y + rect.bottom - rect.top};
}

std::vector<int> Wheels(const CGaugeCounter& counter) {
  std::vector<int> digits;
  // A wheel that arrived stands within a hair of its digit, on either side.
  for (const auto& wheel : counter.state.wheels) {
    // Rounding comes before the remainder: a wheel at 9.9997 rounds to 10 and reads 0, where a
    // plain cast would read 9. One at 8.9998 reads 9.
    digits.push_back(static_cast<int>(std::lround(wheel->position)) % 10);
  }
  return digits;
}

// Runs the program's InitInstance on the headless back end. `onMain` sees the demo dialog
// once it is up, and is closed with Escape afterwards if it is still open; `onAbout` sees any
// other dialog, which it must end itself.
class AppTest : public testing::Test {
 protected:
  using DialogBody = std::function<void(CTamselGaugeCounterDlg& dialog, HWND window)>;

  void SetUp() override {
    headless.SetModalDriver([this](HWND window) {
      // The object attached to the handle tells the dialogs apart. The cast gives null for any
      // other class, and also when no object is attached, so both cases go to onAbout.
      auto* main = dynamic_cast<CTamselGaugeCounterDlg*>(CWnd::FromHandlePermanent(window));
      if (main == nullptr) {
        if (onAbout) onAbout(window);
        return;
      }
      if (onMain) onMain(*main, window);
      // The body may have closed the dialog itself. Handles are never reused, so IsWindow cannot
      // mistake a later window for this one.
      if (IsWindow(window)) win::events::KeyPressed(window, VK_ESCAPE, false);
    });
  }
  // The driver captures this fixture, which is gone after the test, while the back end is only
  // referenced here. Left in place, it would be called with a dangling pointer by the next modal
  // dialog.
  void TearDown() override { headless.SetModalDriver(nullptr); }

  BOOL Run() { return theApp.InitInstance(); }

  win::headless::HeadlessBackend& headless = win::headless::Use();
  win::ManualClock clock{1'000'000'000};
  DialogBody onMain;
  std::function<void(HWND about)> onAbout;
};

TEST_F(AppTest, InitInstanceRunsTheDialogWithGraphicsStartedAndEndsWithNoWindowLeft) {
  // Read before the run because starts add up: a run leaves its own start in place, so the count
  // depends on which tests ran earlier in the process.
  const int startsBefore = initGdiPlus.refCount;
  HWND shown = nullptr;
  onMain = [&](CTamselGaugeCounterDlg& dialog, HWND window) {
    shown = window;
    EXPECT_TRUE(initGdiPlus.started);
    EXPECT_EQ(initGdiPlus.refCount, startsBefore + 1);
    EXPECT_EQ(theApp.m_pMainWnd, &dialog);
    EXPECT_EQ(theApp.m_pszRegistryKey, "Local AppWizard-Generated Applications");
    EXPECT_GT(Gdiplus::Testing::LiveObjects(Gdiplus::Testing::ObjectKind::Bitmap), 0);
  };
  const long bitmapsBefore = Gdiplus::Testing::LiveObjects(Gdiplus::Testing::ObjectKind::Bitmap);
  // FALSE is the normal outcome for a dialog-based program: the dialog has already come and gone
  // inside InitInstance, so no main message loop is to follow.
  EXPECT_EQ(Run(), FALSE);
  // Without this the next check would pass even if the dialog had never appeared, as IsWindow is
  // FALSE for null too.
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  EXPECT_EQ(Gdiplus::Testing::LiveObjects(Gdiplus::Testing::ObjectKind::Bitmap), bitmapsBefore);
  // Started once more and not stopped: that is left to the application object's end.
  EXPECT_TRUE(initGdiPlus.started);
  EXPECT_EQ(initGdiPlus.refCount, startsBefore + 1);
}

TEST_F(AppTest, DialogControlsTextsAndLayoutInPixels) {
  onMain = [](CTamselGaugeCounterDlg& dialog, HWND window) {
    // DejaVu Sans at 8 points: dialog units of 7/4 by 13/8 pixels.
    ASSERT_EQ(win::GetDialogFont(window)->baseUnits.cx, 7);
    // A failed ASSERT leaves only this lambda. The driver then still sends Escape, so Run()
    // returns.
    ASSERT_EQ(win::GetDialogFont(window)->baseUnits.cy, 13);
    RECT client{};
    GetClientRect(window, &client);
    // With these base units, 416 by 151 dialog units come to this size: 416 * 7 / 4 = 728 and 151
    // * 13 / 8 = 245.375, cut to 245.
    EXPECT_EQ(client.right, 728);
    EXPECT_EQ(client.bottom, 245);
    EXPECT_EQ(Text(window), "TamselGaugeCounter");
    // WS_VISIBLE is masked out of both sides, so the check does not depend on whether the dialog
    // has been shown yet. The upper half holds WS_POPUP, WS_CAPTION and WS_SYSMENU.
    EXPECT_EQ(GetWindowLongPtr(window, GWL_STYLE) & ~WS_VISIBLE, 0x90C800C8 & ~WS_VISIBLE);
    EXPECT_EQ(GetWindowLongPtr(window, GWL_EXSTYLE), WS_EX_APPWINDOW);

    // The rectangle is in the dialog's client coordinates. A null className leaves the class
    // unchecked, as for the three counters.
    struct Control {
      int id;
      const char* className;
      const char* text;
      RECT pixels;
      bool visible;
    };
    const Control controls[] = {
        {IDC_COUNTER1_PLACE, WC_STATIC, "??", {21, 23, 399, 75}, false},
        {IDC_BUTTON_ZERO, WC_BUTTON, "0", {452, 26, 540, 49}, true},
        {IDC_BUTTON_SAMPLE, WC_BUTTON, "12356.89", {550, 26, 638, 49}, true},
        {IDC_SPEED_TRACKBAR, TRACKBAR_CLASS, "Rolling speed", {494, 78, 669, 102}, true},
        {IDC_SPEED_LABEL, WC_STATIC, "0.2", {455, 80, 487, 103}, true},
        {IDC_COUNTER2_PLACE, WC_STATIC, "??", {21, 93, 399, 145}, false},
        {IDC_COUNTER3_PLACE, WC_STATIC, "??", {21, 163, 399, 215}, false},
        {static_cast<int>(IDC_COUNTER1), nullptr, "Top counter", {21, 23, 399, 75}, true},
        {static_cast<int>(IDC_COUNTER2), nullptr, "Middle counter", {21, 93, 399, 145}, true},
        {static_cast<int>(IDC_COUNTER3), nullptr, "Bottom counter", {21, 163, 399, 215}, true},
    };
    for (const Control& c : controls) {
      SCOPED_TRACE(c.id);
      const HWND control = GetDlgItem(window, c.id);
      ASSERT_NE(control, nullptr);
      if (c.className != nullptr) {
        char className[64] = {};
        GetClassName(control, className, sizeof className);
        EXPECT_STREQ(className, c.className);
      }
      EXPECT_EQ(Text(control), c.text);
      const RECT r = ClientRectOf(window, control);
      EXPECT_EQ(r.left, c.pixels.left);
      EXPECT_EQ(r.top, c.pixels.top);
      EXPECT_EQ(r.right, c.pixels.right);
      EXPECT_EQ(r.bottom, c.pixels.bottom);
      EXPECT_EQ(IsWindowVisible(control) != FALSE, c.visible);
    }

    const CGaugeCounter* counters[] = {&dialog.counter1, &dialog.counter2, &dialog.counter3};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(counters[i]->state.style, i);
      // WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS, WS_CLIPCHILDREN and WS_TABSTOP together; the last
      // is what brings the counters into the tab order checked below.
      EXPECT_EQ(GetWindowLongPtr(counters[i]->m_hWnd, GWL_STYLE), 0x56010000);
    }
    EXPECT_EQ(dialog.speedTrackbar.m_hWnd, GetDlgItem(window, IDC_SPEED_TRACKBAR));
    // Positions are hundredths of the rolling step, so 20 to 300 stands for 0.2 to 3.0 and a line
    // step of 10 for 0.1.
    EXPECT_EQ(dialog.speedTrackbar.GetRangeMin(), 20);
    EXPECT_EQ(dialog.speedTrackbar.GetRangeMax(), 300);
    EXPECT_EQ(dialog.speedTrackbar.GetPageSize(), 30);
    EXPECT_EQ(dialog.speedTrackbar.GetLineSize(), 10);
    EXPECT_EQ(dialog.speedTrackbar.GetPos(), 20);

    // Focus on the first tab stop; the counters come after the dialog's own controls.
    EXPECT_EQ(GetFocus(), GetDlgItem(window, IDC_BUTTON_ZERO));
    std::vector<int> order;
    HWND stop = GetFocus();
    // The walk ends when it comes back to the focused control. The limit of ten, above the six
    // stops expected, makes a ring that never closes fail the comparison instead of hanging the
    // test.
    do {
      order.push_back(GetDlgCtrlID(stop));
      stop = GetNextDlgTabItem(window, stop, FALSE);
    } while (stop != GetFocus() && order.size() < 10);
    EXPECT_EQ(order, (std::vector<int>{1001, 1002, 1003, 10001, 10002, 10003}));

    const HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessage(window, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
  };
  Run();
}

TEST_F(AppTest, CountersRollToTheirFirstValuesThenToWhatTheButtonsSet) {
  onMain = [this](CTamselGaugeCounterDlg& dialog, HWND window) {
    const HWND places[] = {GetDlgItem(window, IDC_COUNTER1_PLACE),
                           GetDlgItem(window, IDC_COUNTER2_PLACE),
                           GetDlgItem(window, IDC_COUNTER3_PLACE)};
    // What the wheels roll to, also as assistive technologies read it.
    auto rollAndCheck = [&](std::vector<int> first, std::vector<int> second, const char* firstText,
                            const char* secondText) {
      headless.RunFor(clock, 4000);
      EXPECT_EQ(win::GetAccessibleValue(dialog.counter1.m_hWnd).value().text, firstText);
      EXPECT_EQ(win::GetAccessibleValue(dialog.counter2.m_hWnd).value().text, secondText);
      EXPECT_EQ(win::GetAccessibleValue(dialog.counter3.m_hWnd).value().text, firstText);
      EXPECT_EQ(Wheels(dialog.counter1), first);
      EXPECT_EQ(Wheels(dialog.counter2), second);
      EXPECT_EQ(Wheels(dialog.counter3), first);
      for (HWND place : places) EXPECT_FALSE(IsWindowVisible(place));
    };
    // The counter keeps the value it was given, although it has more digits than the six wheels
    // can show. The value changes at once; the wheels follow only as the clock runs.
    EXPECT_EQ(dialog.counter1.state.value, 999999.9);
    EXPECT_EQ(dialog.counter2.state.value, 999999.99);
    EXPECT_EQ(dialog.counter3.state.value, 999999.9);
    // Six wheels show the lowest digits: the outer counters have one decimal, so 999999.9 reads
    // 99999.9, and the middle one has two, so 999999.99 reads 9999.99.
    rollAndCheck({9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9}, "99999.9", "9999.99");

    win::events::ButtonClicked(GetDlgItem(window, IDC_BUTTON_ZERO));
    for (const CGaugeCounter* c : {&dialog.counter1, &dialog.counter2, &dialog.counter3}) {
      EXPECT_EQ(c->state.value, 0.0);
    }
    rollAndCheck({0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, "0.0", "0.00");

    win::events::ButtonClicked(GetDlgItem(window, IDC_BUTTON_SAMPLE));
    for (const CGaugeCounter* c : {&dialog.counter1, &dialog.counter2, &dialog.counter3}) {
      EXPECT_EQ(c->state.value, 12356.89);
    }
    // With one decimal 12356.89 is rounded, not cut, to 12356.9. With two decimals all six wheels
    // are used up by 2356.89 and the leading 1 falls off.
    rollAndCheck({1, 2, 3, 5, 6, 9}, {2, 3, 5, 6, 8, 9}, "12356.9", "2356.89");
  };
  Run();
}

TEST_F(AppTest, TrackbarSetsEveryStepAndTheLabel) {
  onMain = [](CTamselGaugeCounterDlg& dialog, HWND window) {
    const HWND label = GetDlgItem(window, IDC_SPEED_LABEL);
    const HWND trackbar = dialog.speedTrackbar.m_hWnd;
    // Assistive technologies read the trackbar as the label shows it, in steps.
    const auto accessibleValue = [trackbar](const char* text, double step) {
      // The last two numbers are the ends of the range. Comparing doubles exactly works here
      // because 20 / 100.0 rounds to the same double as the literal 0.2.
      EXPECT_EQ(win::GetAccessibleValue(trackbar),
                (win::AccessibleValue{text, step, 20 / 100.0, 300 / 100.0}));
    };
    // The label shows the value: the trackbar keeps its own name for assistive technologies.
    EXPECT_EQ(win::GetAccessibleLabel(trackbar), nullptr);
    // The program's own SetPos at start sent no WM_HSCROLL: the label keeps its first text.
    EXPECT_EQ(Text(label), "0.2");
    // "0.2" is the label's first text; once a scroll has been handled the label has two decimals,
    // as in "0.20" below.
    accessibleValue("0.2", 0.2);
    struct Case {
      int position;
      WORD code;
      double step;
      const char* label;
    };
    // Each case moves to a step other than the one before, so an ignored scroll would leave the
    // old label and fail. The last asks for 1000, beyond the range, and must end at the maximum of
    // 300, which is 3.00.
    const Case cases[] = {{300, TB_THUMBPOSITION, 3.0, "3.00"},
                          {20, TB_THUMBTRACK, 0.2, "0.20"},
                          {30, TB_LINEDOWN, 0.3, "0.30"},
                          {1000, TB_BOTTOM, 3.0, "3.00"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.position);
      win::events::TrackbarScrolled(dialog.speedTrackbar.m_hWnd, c.position, c.code);
      EXPECT_EQ(Text(label), c.label);
      accessibleValue(c.label, c.step);
      EXPECT_EQ(dialog.counter1.state.step, c.step);
      EXPECT_EQ(dialog.counter2.state.step, c.step);
      EXPECT_EQ(dialog.counter3.state.step, c.step);
    }
  };
  Run();
}

TEST_F(AppTest, SystemMenuHasTheAboutItemBelowASeparator) {
  onMain = [](CTamselGaugeCounterDlg&, HWND window) {
    const HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    // The positions below count back from the end; with fewer than two items, count - 2 would turn
    // into a huge unsigned position.
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), IDM_ABOUTBOX);
    char text[64] = {};
    GetMenuString(menu, IDM_ABOUTBOX, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&About TamselGaugeCounter...");
    // The standard items before it, as the window allows them.
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), 0U);
    EXPECT_EQ(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND), 0U);
    // Restore is greyed because the dialog is not minimised at this point.
    EXPECT_EQ(GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND), MF_GRAYED);

    win::events::KeyPressed(window, VK_SPACE, true);
    // Stops before the next line would reach into an empty optional.
    ASSERT_TRUE(win::headless::Use().LastShownMenu().has_value());
    EXPECT_EQ(win::headless::Use().LastShownMenu()->menu, menu);
  };
  Run();
}

TEST_F(AppTest, AboutItemOpensTheAboutBoxOwnedByTheDialog) {
  HWND aboutShown = nullptr;
  onAbout = [&](HWND about) {
    aboutShown = about;
    EXPECT_EQ(Text(about), "About TamselGaugeCounter");
    // For a top-level window GetParent gives the owner. The owner stays disabled while the modal
    // box is up, which the next check confirms.
    EXPECT_EQ(GetParent(about), theApp.m_pMainWnd->m_hWnd);
    EXPECT_FALSE(IsWindowEnabled(theApp.m_pMainWnd->m_hWnd));
    RECT client{};
    GetClientRect(about, &client);
    EXPECT_EQ(client.right, 298);
    EXPECT_EQ(client.bottom, 101);
    const HWND icon = GetDlgItem(about, -1);  // the first of the unnumbered controls
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0),
              reinterpret_cast<LRESULT>(
                  LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME))));
    // The answer packs the default button's identifier into the low half and the flag that there
    // is one into the high half.
    EXPECT_EQ(SendMessage(about, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    win::events::KeyPressed(about, VK_ESCAPE, false);
  };
  bool mainBackAfterwards = false;
  onMain = [&](CTamselGaugeCounterDlg&, HWND window) {
    // Returns only after the About box has ended, since onAbout runs inside this call. The state
    // of both windows can therefore be read on the next line.
    win::events::MenuCommand(window, IDM_ABOUTBOX);
    mainBackAfterwards = IsWindow(window) && IsWindowEnabled(window) && !IsWindow(aboutShown);
  };
  Run();
  // Needed beside the flag: had no box opened, aboutShown would be null and !IsWindow(aboutShown)
  // would hold all the same.
  EXPECT_NE(aboutShown, nullptr);
  EXPECT_TRUE(mainBackAfterwards);
}

TEST_F(AppTest, AboutBoxEndsWithOkEnterEscapeAndTheCloseBox) {
  struct Case {
    const char* how;
    std::function<void(HWND about)> end;
    INT_PTR result;
  };
  const Case cases[] = {
      {"OK", [](HWND about) { win::events::ButtonClicked(GetDlgItem(about, IDOK)); }, IDOK},
      {"Enter", [](HWND about) { win::events::KeyPressed(about, VK_RETURN, false); }, IDOK},
      {"Escape", [](HWND about) { win::events::KeyPressed(about, VK_ESCAPE, false); }, IDCANCEL},
      {"close box", [](HWND about) { win::events::CloseRequested(about); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // No main dialog runs here. CAboutDlg fails the driver's cast, so this function gets the box
    // directly from DoModal.
    onAbout = c.end;
    CAboutDlg about;
    // A dialog that its driver did not end gives up with -1.
    EXPECT_EQ(about.DoModal(), c.result);
  }
}

TEST_F(AppTest, MinimisedDialogPaintsItsIconInTheMiddle) {
  onMain = [this](CTamselGaugeCounterDlg&, HWND window) {
    win::events::MenuCommand(window, SC_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    // Lets the back end paint the minimised state before pixels are read.
    headless.Pump();
    // The icon (32 pixels) lies centred: its middle is the picture's, not the background's.
    const std::uint32_t background = 0xFFF6F5F4;
    // The middle of the 728 by 245 client area. A centred 32 pixel icon starts near x = 348 and y
    // = 106, so this point lies well inside it, while (10, 10) lies outside.
    EXPECT_NE(headless.Pixel(window, 364, 122), background);
    EXPECT_EQ(headless.Pixel(window, 10, 10), background);
    win::events::MenuCommand(window, SC_RESTORE);
    EXPECT_FALSE(IsIconic(window));
  };
  Run();
}

TEST(AppResources, VersionRecordIsTheBuildsVersion) {
  EXPECT_STREQ(kVersionInfo.fileVersion, "1.0.0.1");
  EXPECT_STREQ(kVersionInfo.productVersion, "1.0.0.1");
  EXPECT_STREQ(kVersionInfo.originalFilename, "TamselGaugeCounter.exe");
  const auto images =
      win::IconImages(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME)));
  std::vector<int> sizes;
  for (cairo_surface_t* image : images) sizes.push_back(cairo_image_surface_get_width(image));
  // Comparing the whole vector fixes the number and order of the images as well as their widths.
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));
}

}  // namespace
