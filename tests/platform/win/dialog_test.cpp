/*
 * Exercises the dialog manager below the MFC layer: layout from templates, keyboard handling,
 * modal loops, the trackbar, the system menu, and string, icon and cursor resources. Dialogs are
 * built from TestTemplate and use RecordingDialogProc, which writes what it receives to the global
 * recorded and takes its own behaviour from switches there. Tests play input through win::events
 * and then compare the recorded messages, the window state and what the headless back end noted.
 * The fixture resets recorded and the back end's switches around each test, since both outlive a
 * single test.
 */
#include "platform/win/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/common_controls.h"
#include "platform/win/device_context.h"
#include "platform/win/headless/headless_backend.h"
#include "platform/win/menu.h"
#include "platform/win/resources.h"

using namespace win;

namespace {

// One WM_COMMAND taken apart. The defaulted comparison lets whole vectors of commands be checked
// at once.
struct Command {
  int id;
  int code;
  HWND control;
  bool operator==(const Command&) const = default;
};

// Global because the dialog procedure is a plain function and has no object of its own to write
// to. The vectors collect what arrived; the last three fields are set by tests to steer the
// procedure.
struct Recorded {
  std::vector<Command> commands;
  std::vector<UINT> sysCommands;
  std::vector<WPARAM> hscrolls;
  std::vector<LPARAM> hscrollControls;
  INT_PTR initResult = TRUE;
  INT_PTR endInInit = 0;  // nonzero: EndDialog with it during WM_INITDIALOG
  bool endOnCommand = false;
} recorded;

INT_PTR RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Ends the dialog before its modal loop has started, which is a case of its own in the modal
      // test.
      if (recorded.endInInit != 0) EndDialog(dialog, recorded.endInInit);
      return recorded.initResult;
    case WM_COMMAND:
      // The low word is the control or command id, the high word the notification code. The
      // control is null when a key or the close box caused the command.
      recorded.commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
      // The id becomes the dialog's result, so Escape gives IDCANCEL.
      if (recorded.endOnCommand) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    case WM_SYSCOMMAND:
      recorded.sysCommands.push_back(static_cast<UINT>(wParam));
      return FALSE;  // and the default processing too
    case WM_HSCROLL:
      recorded.hscrolls.push_back(wParam);
      recorded.hscrollControls.push_back(lParam);
      return TRUE;
    default:
      return FALSE;
  }
}

constexpr DWORD kDialogStyle = 0x80C800C8;  // popup, caption, system menu, modal frame, font

// The order of the items is the tab order, so trackbar 1003 is the first tab stop. Button 1002 is
// the default one, static 1000 is hidden, and the icon static has id -1 and shows icon 128.
DialogTemplate TestTemplate() {
  return {kDialogStyle,
          0,
          0,
          0,
          170,
          62,
          "Test",
          "MS Shell Dlg",
          8,
          {
              {TRACKBAR_CLASS, "", 1003, WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS, 0, 82,
               48, 100, 15},
              {WC_BUTTON, "Go", 1001, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 58, 16, 50, 14},
              {WC_STATIC, "??", 1000, SS_LEFT, 0, 12, 14, 216, 32},
              {WC_BUTTON, "Default", 1002, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 113, 41,
               50, 14},
              {WC_STATIC, "", -1, WS_VISIBLE | SS_ICON, 0, 14, 14, 21, 20, 128},
          }};
}

// The surface keeps its pixels after the drawing context is destroyed; the returned pointer owns
// it.
win::SurfacePtr Square(int size, double red, double blue) {
  win::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
  cairo_t* cairo = cairo_create(surface.get());
  cairo_set_source_rgb(cairo, red, 0, blue);
  cairo_paint(cairo);
  cairo_destroy(cairo);
  return surface;
}

class DialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<win::SurfacePtr> images;
    // Two sizes in two colours, red for 16 pixels and blue for 32, so that a single pixel tells
    // which image was drawn.
    images.push_back(Square(16, 1, 0));
    images.push_back(Square(32, 0, 1));
    win::AddIconResource(128, std::move(images));
  }
  void SetUp() override {
    recorded = Recorded{};
    headless.SetModalDriver(nullptr);
  }
  void TearDown() override {
    // Tests that destroy the dialog themselves at the end set the member to null, so it is not
    // destroyed twice.
    if (dialog) DestroyWindow(dialog);
    headless.SetModalDriver(nullptr);
    headless.SetCanBeginMove(true);
  }
  // The template is a local that goes at the return, so it has to be needed during creation only.
  // The window is hidden at first, as its style lacks WS_VISIBLE, and the member hands it to
  // TearDown.
  HWND MakeModeless() {
    const DialogTemplate t = TestTemplate();
    dialog =
        CreateDialogIndirectParam(GetModuleHandle(nullptr), &t, nullptr, RecordingDialogProc, 0);
    return dialog;
  }

  win::headless::HeadlessBackend& headless = win::headless::Use();
  HWND dialog = nullptr;
};

// Adding half the denominator rounds a half upwards: 50 units at a base width of 5 are 250 / 4 =
// 62.5, and (250 + 2) / 4 gives 63. This holds for values that are not negative.
LONG Round(LONG value, LONG numerator, LONG denominator) {
  return (value * numerator + denominator / 2) / denominator;
}

TEST_F(DialogTest, LayoutInDialogUnitsOfTheTemplateFont) {
  ASSERT_NE(MakeModeless(), nullptr);
  const SIZE base = win::DialogBaseUnits("MS Shell Dlg", 8);
  // An 8-point sans-serif face at 96 dots per inch.
  EXPECT_GE(base.cx, 5);
  EXPECT_LE(base.cx, 8);
  EXPECT_GE(base.cy, 11);
  EXPECT_LE(base.cy, 16);

  const std::optional<win::DialogFont> font = win::GetDialogFont(dialog);
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->name, "MS Shell Dlg");
  EXPECT_EQ(font->pointSize, 8);
  EXPECT_EQ(font->baseUnits.cx, base.cx);
  // A control is not a dialog and so has no dialog font.
  EXPECT_FALSE(win::GetDialogFont(GetDlgItem(dialog, 1001)).has_value());

  RECT client{};
  GetClientRect(dialog, &client);
  // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the base
  // height.
  EXPECT_EQ(client.right, Round(170, base.cx, 4));
  EXPECT_EQ(client.bottom, Round(62, base.cy, 8));
  // The loop binds to a member of the temporary template, which keeps the whole temporary alive
  // until the loop ends.
  for (const DialogItemTemplate& item : TestTemplate().items) {
    SCOPED_TRACE(item.id);
    const HWND control = GetDlgItem(dialog, item.id);
    ASSERT_NE(control, nullptr);
    RECT rect{};
    GetWindowRect(control, &rect);
    // Window rectangles are in screen coordinates, while the template's positions count from the
    // dialog's client area.
    POINT topLeft{rect.left, rect.top};
    ScreenToClient(dialog, &topLeft);
    EXPECT_EQ(topLeft.x, Round(item.x, base.cx, 4));
    EXPECT_EQ(topLeft.y, Round(item.y, base.cy, 8));
    EXPECT_EQ(rect.right - rect.left, Round(item.cx, base.cx, 4));
    EXPECT_EQ(rect.bottom - rect.top, Round(item.cy, base.cy, 8));
    RECT mapped{item.x, item.y, item.x + item.cx, item.y + item.cy};
    // Has to round just as the layout did, or code that places controls by dialog units would be a
    // pixel off.
    MapDialogRect(dialog, &mapped);
    EXPECT_EQ(mapped.left, topLeft.x);
  }
  // The placeholder has no WS_VISIBLE; the icon static shows icon resource 128.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1000)));
  // The handles can be compared because loading the same icon twice gives the same handle.
  EXPECT_EQ(reinterpret_cast<HICON>(SendDlgItemMessage(dialog, -1, STM_GETICON, 0, 0)),
            LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(128)));
  // WM_INITDIALOG said TRUE: the first tab stop has the focus.
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1003));
}

TEST_F(DialogTest, EnterEscapeAndCloseBecomeCommands) {
  ASSERT_NE(MakeModeless(), nullptr);
  ShowWindow(dialog, SW_SHOW);  // users click only what they see
  const HWND go = GetDlgItem(dialog, 1001);
  const HWND byDefault = GetDlgItem(dialog, 1002);
  // A trackbar does not use Enter itself, so the default button 1002 is clicked.
  EXPECT_TRUE(win::events::KeyPressed(GetDlgItem(dialog, 1003), VK_RETURN, false));
  SetFocus(go);
  // A push button with the focus takes Enter in place of the default button.
  EXPECT_TRUE(win::events::KeyPressed(go, VK_RETURN, false));
  EXPECT_TRUE(win::events::KeyPressed(go, VK_ESCAPE, false));
  // Goes straight to WM_CLOSE, while CloseRequested below sends SC_CLOSE first. Both end in an
  // IDCANCEL command, but just one leaves a system command in the record.
  SendMessage(dialog, WM_CLOSE, 0, 0);
  win::events::CloseRequested(dialog);
  win::events::ButtonClicked(go);
  // Without a default button Enter means IDOK; a disabled default button takes no Enter.
  SetFocus(GetDlgItem(dialog, 1003));
  // Id 0 takes the default button away. The focus was put on the trackbar before, since button
  // 1001 would have taken the Enter.
  SendMessage(dialog, DM_SETDEFID, 0, 0);
  win::events::KeyPressed(dialog, VK_RETURN, false);
  SendMessage(dialog, DM_SETDEFID, 1002, 0);
  EnableWindow(byDefault, FALSE);
  // Adds no command, because the default button is disabled; the IDOK before it stays the last
  // entry.
  win::events::KeyPressed(dialog, VK_RETURN, false);
  // False means that the dialog manager has no use for the key.
  EXPECT_FALSE(win::events::KeyPressed(dialog, 'A', false));

  const std::vector<Command> expected{
      {1002, BN_CLICKED, byDefault},   {1001, BN_CLICKED, go},
      {IDCANCEL, BN_CLICKED, nullptr}, {IDCANCEL, BN_CLICKED, nullptr},
      {IDCANCEL, BN_CLICKED, nullptr}, {1001, BN_CLICKED, go},
      {IDOK, BN_CLICKED, nullptr}};
  EXPECT_EQ(recorded.commands, expected);
  EXPECT_EQ(recorded.sysCommands, std::vector<UINT>{SC_CLOSE});
  EXPECT_TRUE(IsWindow(dialog));  // the dialog procedure ended nothing
}

TEST_F(DialogTest, ModalDialogRunsUntilEndDialog) {
  const HWND owner = CreateWindowEx(0, WC_STATIC, "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                    nullptr, nullptr, nullptr);
  win::AddDialogResource(102, TestTemplate());
  HWND seen = nullptr;
  // Stands in for the user while DialogBoxParam is waiting. The owner is disabled for that time,
  // and the dialog is visible although its template does not ask for it.
  headless.SetModalDriver([&](HWND d) {
    seen = d;
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowVisible(d));
    EXPECT_EQ(GetParent(d), owner);
    // Set before the key press, so that the IDCANCEL command coming from Escape ends the loop.
    recorded.endOnCommand = true;
    win::events::KeyPressed(d, VK_ESCAPE, false);
  });
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(102), owner, RecordingDialogProc, 0), IDCANCEL);
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_TRUE(IsWindowEnabled(owner));

  // Ended while it starts: no loop runs.
  seen = nullptr;
  recorded.endInInit = 42;
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(102), owner, RecordingDialogProc, 0), 42);
  // Still null, so the driver was not called at all.
  EXPECT_EQ(seen, nullptr);

  // A loop that nothing ends, and a template that does not exist, give -1.
  recorded.endInInit = 0;
  // Without a driver nobody can end the loop, and the call gives up with -1 instead of hanging.
  headless.SetModalDriver(nullptr);
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(102), owner, RecordingDialogProc, 0), -1);
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(999), owner, RecordingDialogProc, 0), -1);
  // The owner is usable again after the failures too, not just after a normal end.
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST_F(DialogTest, TrackbarKeepsItsPositionInItsRange) {
  ASSERT_NE(MakeModeless(), nullptr);
  const HWND bar = GetDlgItem(dialog, 1003);
  auto send = [bar](UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(bar, message, wParam, lParam);
  };
  EXPECT_EQ(send(TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(send(TBM_GETRANGEMAX, 0, 0), 100);
  // The rows build on each other: each starts from the state the one before left. result is what
  // the message returns, which for the page and line size is the old value, and pos is the
  // position afterwards.
  struct Case {
    UINT message;
    LPARAM value;
    LRESULT result;
    int pos;
  };
  const Case cases[] = {
      {TBM_SETRANGEMIN, 20, 0, 20},  {TBM_SETRANGEMAX, 300, 0, 20},  {TBM_SETPOS, 500, 0, 300},
      {TBM_SETPOS, 5, 0, 20},        {TBM_SETPOS, 150, 0, 150},      {TBM_SETPAGESIZE, 30, 20, 150},
      {TBM_SETLINESIZE, 10, 1, 150}, {TBM_SETRANGEMAX, 100, 0, 100},
  };
  // Raising the minimum to 20 pulls position 0 up to 20, setting 500 stops at the maximum of 300,
  // and lowering the maximum to 100 pulls 150 down to 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.value);
    EXPECT_EQ(send(c.message, FALSE, c.value), c.result);
    EXPECT_EQ(send(TBM_GETPOS, 0, 0), c.pos);
  }
  EXPECT_EQ(send(TBM_GETPAGESIZE, 0, 0), 30);
  EXPECT_EQ(send(TBM_GETLINESIZE, 0, 0), 10);
  EXPECT_TRUE(recorded.hscrolls.empty());  // changes by message notify nobody

  // The range is now 20 to 100, so 400 becomes 100. The high word carries the position for
  // TB_THUMBPOSITION; for TB_PAGEUP it is 0, and the new position has to be asked for.
  win::events::TrackbarScrolled(bar, 400, TB_THUMBPOSITION);
  win::events::TrackbarScrolled(bar, 50, TB_PAGEUP);
  EXPECT_EQ(recorded.hscrolls,
            (std::vector<WPARAM>{MAKEWPARAM(TB_THUMBPOSITION, 100), MAKEWPARAM(TB_PAGEUP, 0)}));
  EXPECT_EQ(recorded.hscrollControls.front(), reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(send(TBM_GETPOS, 0, 0), 50);
}

TEST_F(DialogTest, SystemMenuItemsAndCommands) {
  ASSERT_NE(MakeModeless(), nullptr);
  const HMENU menu = GetSystemMenu(dialog, FALSE);
  ASSERT_NE(menu, nullptr);
  // Asking again gives the same menu, so items added to it stay.
  EXPECT_EQ(GetSystemMenu(dialog, FALSE), menu);
  struct Item {
    UINT id;
    UINT state;
  };
  // Restore is greyed because the dialog is not minimised. Size and Maximise are greyed too: the
  // style has neither a sizing border nor a maximise box.
  const Item standard[] = {
      {SC_RESTORE, MF_GRAYED},  {SC_MOVE, 0},      {SC_SIZE, MF_GRAYED}, {SC_MINIMIZE, 0},
      {SC_MAXIMIZE, MF_GRAYED}, {0, MF_SEPARATOR}, {SC_CLOSE, 0}};
  ASSERT_EQ(GetMenuItemCount(menu), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetMenuItemID(menu, i), standard[i].id);
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION), standard[i].state);
  }

  EXPECT_TRUE(AppendMenu(menu, MF_SEPARATOR, 0, nullptr));
  EXPECT_TRUE(AppendMenu(menu, MF_STRING, 16, "&About TamselGaugeCounter..."));
  ASSERT_EQ(GetMenuItemCount(menu), 9);
  EXPECT_EQ(GetMenuState(menu, 7, MF_BYPOSITION), MF_SEPARATOR);
  char text[64] = {};
  // Looked up by command id, not by position as in the checks above.
  GetMenuString(menu, 16, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&About TamselGaugeCounter...");

  // Alt+Space and a right click on a control show the dialog's system menu.
  EXPECT_TRUE(win::events::KeyPressed(GetDlgItem(dialog, 1001), VK_SPACE, true));
  ASSERT_TRUE(headless.LastShownMenu().has_value());
  EXPECT_EQ(headless.LastShownMenu()->window, dialog);
  EXPECT_EQ(headless.LastShownMenu()->menu, menu);
  win::events::ContextMenuRequested(GetDlgItem(dialog, 1001), POINT{5, 5});
  EXPECT_EQ(headless.LastShownMenu()->at.x, 5);

  // Chosen items arrive as WM_SYSCOMMAND; minimise and restore are done by default.
  win::events::MenuCommand(dialog, 16);
  win::events::MenuCommand(dialog, SC_MINIMIZE);
  EXPECT_TRUE(IsIconic(dialog));
  // Minimising swaps the two states: Restore becomes available and Minimise is greyed.
  EXPECT_EQ(GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND), MF_ENABLED);
  EXPECT_EQ(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND), MF_GRAYED);
  win::events::MenuCommand(dialog, SC_RESTORE);
  EXPECT_FALSE(IsIconic(dialog));
  // Showing the menu twice has added nothing here; the record holds just the chosen items.
  EXPECT_EQ(recorded.sysCommands, (std::vector<UINT>{16, SC_MINIMIZE, SC_RESTORE}));

  // TRUE drops the added items and returns null. The handle from before stays usable and has its
  // seven standard items again.
  EXPECT_EQ(GetSystemMenu(dialog, TRUE), nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 7);
  EXPECT_EQ(GetSystemMenu(GetDlgItem(dialog, 1001), FALSE), nullptr);  // no WS_SYSMENU
  DestroyWindow(dialog);
  dialog = nullptr;
  // The system menu belongs to its window and goes with it.
  EXPECT_FALSE(IsMenu(menu));
}

TEST_F(DialogTest, MenuKeysShowTheSystemMenuAtTheWindowsTopLeftCorner) {
  ASSERT_NE(MakeModeless(), nullptr);
  ShowWindow(dialog, SW_SHOW);
  RECT rect{};
  GetWindowRect(dialog, &rect);
  // Moves the dialog away from the origin, so that its corner cannot be mistaken for (0, 0) or for
  // the (5, 5) used below.
  MoveWindow(dialog, 40, 30, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  POINT corner{0, 0};
  ClientToScreen(dialog, &corner);
  const HWND button = GetDlgItem(dialog, 1001);
  SetFocus(button);
  // used says whether the key press is taken and opens the menu.
  struct Case {
    const char* name;
    UINT key;
    bool alt, shift, used;
  };
  const Case cases[] = {
      {"Alt+Space", VK_SPACE, true, false, true}, {"F10", VK_F10, false, false, true},
      {"Shift+F10", VK_F10, false, true, true},   {"Menu", VK_APPS, false, false, true},
      {"Alt+F10", VK_F10, true, false, false},    {"Space", VK_SPACE, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves a known position behind: after a key that opens nothing, the last shown menu must
    // still be the one at (5, 5).
    win::events::ContextMenuRequested(button, POINT{5, 5});  // somewhere else first
    EXPECT_EQ(win::events::KeyPressed(button, c.key, c.alt, c.shift), c.used);
    ASSERT_TRUE(headless.LastShownMenu().has_value());
    EXPECT_EQ(headless.LastShownMenu()->window, dialog);
    EXPECT_EQ(headless.LastShownMenu()->at.x, c.used ? corner.x : 5);
    EXPECT_EQ(headless.LastShownMenu()->at.y, c.used ? corner.y : 5);
  }
}

TEST_F(DialogTest, MoveIsLeftToTheDesktopAndOwnedDialogsAreNotMinimisedApart) {
  ASSERT_NE(MakeModeless(), nullptr);
  win::events::MenuCommand(dialog, SC_MOVE);
  // The back end is handed the window and carries out the move; the dialog code does not move it
  // itself.
  EXPECT_EQ(headless.LastMoveStarted(), dialog);

  const DialogTemplate t = TestTemplate();
  const HWND owned =
      CreateDialogIndirectParam(GetModuleHandle(nullptr), &t, dialog, RecordingDialogProc, 0);
  ASSERT_NE(owned, nullptr);
  // The owned dialog has Minimise greyed, while its owner still offers it.
  EXPECT_EQ(GetMenuState(GetSystemMenu(owned, FALSE), SC_MINIMIZE, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(GetSystemMenu(dialog, FALSE), SC_MINIMIZE, MF_BYCOMMAND), MF_ENABLED);
  DestroyWindow(owned);

  // A minimised window stays where it is in the task list; the move started earlier went with
  // its window.
  DestroyWindow(dialog);
  ASSERT_NE(MakeModeless(), nullptr);
  EXPECT_EQ(headless.LastMoveStarted(), nullptr);
  win::events::MenuCommand(dialog, SC_MINIMIZE);
  win::events::MenuCommand(dialog, SC_MOVE);
  // The second SC_MOVE came while the dialog was minimised, so no move was started.
  EXPECT_EQ(headless.LastMoveStarted(), nullptr);
}

TEST_F(DialogTest, MoveIsGreyedWhereTheDesktopCannotStartOneFromTheKeyboard) {
  headless.SetCanBeginMove(false);
  ASSERT_NE(MakeModeless(), nullptr);
  EXPECT_EQ(GetMenuState(GetSystemMenu(dialog, FALSE), SC_MOVE, MF_BYCOMMAND), MF_GRAYED);
  // Sends the command in spite of the greyed item, and still no move starts.
  win::events::MenuCommand(dialog, SC_MOVE);
  EXPECT_EQ(headless.LastMoveStarted(), nullptr);
}

TEST_F(DialogTest, StringIconAndCursorResources) {
  win::AddStringResource(101, "&About TamselGaugeCounter...");
  char buffer[64];
  // The length leaves out the terminating zero: 28 characters for this text.
  EXPECT_EQ(LoadString(nullptr, 101, buffer, sizeof buffer), 28);
  EXPECT_STREQ(buffer, "&About TamselGaugeCounter...");
  // The buffer size counts the terminating zero, so 5 bytes hold 4 characters.
  EXPECT_EQ(LoadString(nullptr, 101, buffer, 5), 4);
  EXPECT_STREQ(buffer, "&Abo");
  // An id without a string gives length 0.
  EXPECT_EQ(LoadString(nullptr, 102, buffer, sizeof buffer), 0);

  const HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(128));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(128)), icon);
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(129)), nullptr);
  EXPECT_EQ(win::IconImages(icon).size(), 2u);

  // DrawIcon picks the 32-pixel image, at its own size.
  win::SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 50, 50));
  cairo_t* cairo = cairo_create(target.get());
  DeviceContext dc{cairo};
  EXPECT_TRUE(DrawIcon(&dc, 10, 10, icon));
  EXPECT_FALSE(DrawIcon(&dc, 10, 10, nullptr));
  cairo_destroy(cairo);
  // Cairo requires a flush before the pixels of a surface are read directly.
  cairo_surface_flush(target.get());
  // The stride is in bytes, so the row offset is added to the byte pointer before the cast to
  // 32-bit pixels.
  auto pixel = [&target](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(target.get()) +
        y * cairo_image_surface_get_stride(target.get()))[x];
  };
  // Drawn at 10, the 32-pixel image covers 10 to 41. Pixel 41 is its last, in blue, and 42 is
  // still empty. The red 16-pixel image would have ended at 25.
  EXPECT_EQ(pixel(41, 41), 0xFF0000FFu);
  EXPECT_EQ(pixel(42, 42), 0u);

  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  // SetCursor returns the cursor that was set before, so putting that one back returns the arrow.
  const HCURSOR before = SetCursor(arrow);
  EXPECT_EQ(SetCursor(before), arrow);
  SetCursor(arrow);
  EXPECT_EQ(headless.Cursor(), arrow);
}

}  // namespace
