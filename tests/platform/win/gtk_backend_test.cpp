// The GTK back end on a real display (Xvfb under the test command): controls at their exact
// rectangles, custom windows painted through "draw", timers on the GLib loop and gone with
// their window, modal loops, which trackbar moves reach the program, and what the accessibles
// tell assistive technologies. Skipped without a display.
#include "platform/win/gtk/gtk_backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/accessibility.h"
#include "platform/win/common_controls.h"
#include "platform/win/desktop.h"
#include "platform/win/device_context.h"
#include "platform/win/dialog.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "platform/win/system.h"
#include "platform/win/timers.h"
#include "platform/win/window.h"

// After every window-system header (see gtk_backend.cpp).
#include <gtk/gtk.h>

using namespace win;

namespace {

// The state that the window procedures below share with the tests. They are plain functions
// without access to the fixture, so what they record and the switches they obey live in one
// global, and SetUp assigns it afresh so that nothing carries over from one test to the next.
struct Seen {
  std::vector<WPARAM> hscrolls;
  std::vector<int> commands;
  int paints = 0;
  bool paintLeftHalf = false;  // custom windows paint their left half red
  int timers = 0;
  INT_PTR endOnTimer = 0;  // nonzero: a timer ends the dialog with this
  // One entry for each WM_TIMER the dialog procedure handles, in order: whether the GTK window was
  // modal at that moment.
  std::vector<bool> modalAtEnd;
} seen;

// The installed back end, for what the dialog procedure looks at.
win::gtk::GtkBackend* theBackend = nullptr;

// Returns TRUE for the messages it handles and FALSE for the rest, which leaves those to the
// default dialog handling.
INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // A modal dialog blocks the test that opened it, so its way out has to be arranged from
      // inside, before its loop starts. Ten milliseconds later WM_TIMER ends it.
      if (seen.endOnTimer != 0) SetTimer(dialog, 1, 10, nullptr);
      return TRUE;
    case WM_TIMER:
      // Read before EndDialog, while the dialog's widget is still there to be asked.
      seen.modalAtEnd.push_back(gtk_window_get_modal(GTK_WINDOW(theBackend->Widget(dialog))));
      EndDialog(dialog, seen.endOnTimer);
      return TRUE;
    case WM_HSCROLL:
      // The whole wParam is kept, so that a test can compare the scroll code in the low word
      // together with the position in the high word.
      seen.hscrolls.push_back(wParam);
      return TRUE;
    case WM_COMMAND:
      // Only the control's id is kept; the notification code in the high word is dropped.
      seen.commands.push_back(LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

// Counts paints and timer ticks, and draws only while seen.paintLeftHalf is set. With the switch
// off WM_PAINT goes on to DefWindowProc, so a window that has been red can be painted again with
// nothing drawn in it.
LRESULT CustomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++seen.paints;
  if (message == WM_PAINT && seen.paintLeftHalf) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    // Divided as a floating-point number, so with an odd width the edge falls inside a pixel
    // column. Tests therefore sample well away from the middle.
    cairo_rectangle(dc->cairo, 0, 0, client.right / 2.0, client.bottom);
    cairo_set_source_rgb(dc->cairo, 1.0, 0.0, 0.0);
    cairo_fill(dc->cairo);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_TIMER) ++seen.timers;
  return DefWindowProc(window, message, wParam, lParam);
}

// The id that Template gives the custom child and by which the tests find it again.
constexpr int kCustomId = 50;

// One control of each kind under test: a button, a label, a trackbar and a custom window. It is
// returned by value, so a test can add items to its own copy before creating the dialog. Measures
// are in dialog units, as in Win32 dialog templates, which is why tests ask GetWindowRect for
// pixels instead of repeating these numbers. The class GtkTestCustom has to be registered before a
// dialog is made from this.
DialogTemplate Template() {
  return {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
          0,
          0,
          0,
          200,
          80,
          "GTK test",
          "MS Shell Dlg",
          8,
          {
              {WC_BUTTON, "Go", 10, WS_VISIBLE | WS_TABSTOP, 0, 10, 10, 50, 14},
              {WC_STATIC, "Label", 11, WS_VISIBLE, 0, 70, 12, 40, 8},
              {TRACKBAR_CLASS, "", 12, WS_VISIBLE | WS_TABSTOP | TBS_NOTICKS, 0, 10, 40, 100, 15},
              {"GtkTestCustom", "", kCustomId, WS_VISIBLE, 0, 120, 30, 60, 30},
          }};
}

// Runs the GLib loop until `done` holds; false if it does not within a generous time.
bool LoopUntil(const std::function<bool()>& done) {
  // In microseconds on the monotonic clock, so 20 seconds is 20,000,000 and a change of the wall
  // clock neither cuts the wait short nor prolongs it.
  const gint64 deadline = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    // FALSE keeps the iteration from blocking when no event is ready. A blocking one could sleep
    // past the deadline if the awaited event never came.
    g_main_context_iteration(nullptr, FALSE);
    // Yields a millisecond per round, so that waiting does not keep a processor busy.
    g_usleep(1000);
  }
  return true;
}

// One back end serves the whole suite. InstallBackend takes ownership of it, while the fixture and
// theBackend keep plain pointers for looking up widgets.
class GtkBackendTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The environment has to be in place before Create, because GTK and GDK read it as they start.
    // The fixed theme gives the expected button face colour, scale 1 makes GTK's units equal
    // device pixels, and NO_AT_BRIDGE keeps the tests off the accessibility bus. The last argument
    // replaces values the caller may have set.
    setenv("GTK_THEME", "Adwaita", 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GDK_SCALE", "1", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    std::unique_ptr<win::gtk::GtkBackend> created = win::gtk::GtkBackend::Create();
    // The plain pointer is taken before the move below empties the unique_ptr. It stays null when
    // no back end could be made, and SetUp then skips each test.
    backend = created.get();
    theBackend = backend;
    if (backend != nullptr) win::InstallBackend(std::move(created));
    WNDCLASS custom{};
    custom.lpfnWndProc = CustomProc;
    custom.lpszClassName = "GtkTestCustom";
    RegisterClass(&custom);
  }
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies can use
    // `backend` without checking it.
    if (backend == nullptr) GTEST_SKIP() << "no display";
    seen = {};
  }

  // Static, because SetUpTestSuite runs once without a fixture object and every test gets an
  // object of its own.
  static inline win::gtk::GtkBackend* backend = nullptr;
};

// Compares two accounts of the same layout: the rectangles the window core reports and the
// allocations GTK really gave the widgets.
TEST_F(GtkBackendTest, ControlsTakeTheirExactRectanglesAndCustomWindowsPaint) {
  const DialogTemplate dialogTemplate = Template();
  const HWND dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  const HWND custom = GetDlgItem(dialog, kCustomId);
  // GTK assigns allocations and draws only while its loop runs, so the comparison has to wait
  // until the custom window is mapped and has painted once.
  ASSERT_TRUE(
      LoopUntil([&] { return gtk_widget_get_mapped(backend->Widget(custom)) && seen.paints > 0; }));

  for (int id : {10, 11, 12, kCustomId}) {
    SCOPED_TRACE(id);
    const HWND control = GetDlgItem(dialog, id);
    RECT rect{};
    GetWindowRect(control, &rect);
    // The allocations are compared in the dialog's client coordinates, so the screen position is
    // mapped back first. Width and height are differences and need no mapping.
    POINT at{rect.left, rect.top};
    ScreenToClient(dialog, &at);
    GtkAllocation allocation{};
    gtk_widget_get_allocation(backend->Widget(control), &allocation);
    EXPECT_EQ(allocation.x, at.x);
    EXPECT_EQ(allocation.y, at.y);
    EXPECT_EQ(allocation.width, rect.right - rect.left);
    EXPECT_EQ(allocation.height, rect.bottom - rect.top);
  }
  RECT client{};
  GetClientRect(dialog, &client);
  GtkAllocation content{};
  // The window's single child holds the content without any title bar or frame, so it is this
  // child, not the GTK window, that has to match the client rectangle.
  gtk_widget_get_allocation(gtk_bin_get_child(GTK_BIN(backend->Widget(dialog))), &content);
  EXPECT_EQ(content.width, client.right);
  EXPECT_EQ(content.height, client.bottom);

  // The theme's window background is the system's button face (Adwaita: #F6F5F4).
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x00F4F5F6U);

  // Emits the click directly, with no pointer event and no turn of the loop, so WM_COMMAND must
  // have arrived by the next line.
  gtk_button_clicked(GTK_BUTTON(backend->Widget(GetDlgItem(dialog, 10))));
  EXPECT_EQ(seen.commands, std::vector<int>{10});
  DestroyWindow(dialog);
  // Destroying the dialog takes its children along, and the old handle of a child then leads to no
  // widget.
  EXPECT_EQ(backend->Widget(custom), nullptr);
}

// A custom window's paint reaches the screen, and what a paint leaves unpainted shows what lies
// behind the window, not what an earlier paint put there.
TEST_F(GtkBackendTest, CustomWindowsShowOnlyTheirLatestPaint) {
  const DialogTemplate dialogTemplate = Template();
  const HWND dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  GtkWidget* custom = backend->Widget(GetDlgItem(dialog, kCustomId));
  // Besides the first paint this waits for the allocation, since the width and height read next
  // size the image.
  ASSERT_TRUE(LoopUntil([&] { return gtk_widget_get_mapped(custom) && seen.paints > 0; }));
  const int width = gtk_widget_get_allocated_width(custom);
  const int height = gtk_widget_get_allocated_height(custom);
  // The middle pixels of the left and right halves, drawn onto a transparent image.
  auto draw = [&] {
    // cairo clears a new ARGB32 image to transparent, so a pixel that reads 0 was not painted by
    // the draw that follows.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(image);
    // Runs the widget's drawing at once into this context, so no loop iteration is needed between
    // changing the switch and reading the result.
    gtk_widget_draw(custom, cairo);
    cairo_destroy(cairo);
    // Pending drawing has to reach the memory before the pixels are read directly.
    cairo_surface_flush(image);
    // The stride counts bytes, so it is added to the byte pointer before the cast; afterwards the
    // index counts whole pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(image) + height / 2 * cairo_image_surface_get_stride(image));
    // Samples at a quarter and three quarters of the width: with a width of 120, columns 30 and
    // 90, both far from the edge at 60. The values are copied out before the image is destroyed.
    const std::pair halves{row[width / 4], row[width * 3 / 4]};
    cairo_surface_destroy(image);
    return halves;
  };
  seen.paintLeftHalf = true;
  // Opaque red on the left; the right half was left unpainted and stays fully transparent.
  EXPECT_EQ(draw(), std::pair(0xFFFF0000U, 0U));
  seen.paintLeftHalf = false;
  // The same widget drawn again without its red half: had the earlier paint been kept and shown
  // again, the first value would still be red.
  EXPECT_EQ(draw(), std::pair(0U, 0U));
  DestroyWindow(dialog);
}

// A position set by message must stay silent, or a program that updates its own trackbar would be
// told of its own change. The user's move has to change the position and be reported once.
TEST_F(GtkBackendTest, OnlyTheUsersTrackbarMovesSendHScroll) {
  const DialogTemplate dialogTemplate = Template();
  const HWND dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  const HWND trackbar = GetDlgItem(dialog, 12);
  // The dialog is never shown here, and no loop runs: the trackbar's state and its messages are
  // synchronous.
  GtkRange* range = GTK_RANGE(backend->Widget(trackbar));
  SendMessage(trackbar, TBM_SETRANGEMIN, FALSE, 20);
  SendMessage(trackbar, TBM_SETRANGEMAX, FALSE, 300);
  SendMessage(trackbar, TBM_SETLINESIZE, 0, 10);
  SendMessage(trackbar, TBM_SETPOS, TRUE, 50);
  EXPECT_EQ(gtk_range_get_value(range), 50.0);
  EXPECT_TRUE(seen.hscrolls.empty());

  // GTK's own key binding signal for a slider, the one an arrow key emits. One step is the line
  // size of 10, which takes 50 to 60.
  g_signal_emit_by_name(range, "move-slider", GTK_SCROLL_STEP_RIGHT);
  EXPECT_EQ(SendMessage(trackbar, TBM_GETPOS, 0, 0), 60);
  EXPECT_EQ(gtk_range_get_value(range), 60.0);
  // A line move carries no position, so the high word is zero and the whole wParam equals the bare
  // code.
  EXPECT_EQ(seen.hscrolls, std::vector<WPARAM>{TB_LINEDOWN});
  DestroyWindow(dialog);
}

// ScheduledTimers tells how many timers the back end holds, which shows leftovers that a missing
// tick alone would not prove.
TEST_F(GtkBackendTest, TimersRunOnTheLoopAndGoWithTheirWindow) {
  const DialogTemplate dialogTemplate = Template();
  const HWND dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  const HWND custom = GetDlgItem(dialog, kCustomId);
  SetTimer(custom, 7, 10, nullptr);
  EXPECT_EQ(backend->ScheduledTimers(), 1U);
  // Two ticks, not one, to show that the timer repeats until it is killed.
  ASSERT_TRUE(LoopUntil([] { return seen.timers >= 2; }));
  KillTimer(custom, 7);
  EXPECT_EQ(backend->ScheduledTimers(), 0U);

  SetTimer(custom, 7, 10, nullptr);
  SetTimer(custom, 7, 20, nullptr);  // restarted, not doubled
  EXPECT_EQ(backend->ScheduledTimers(), 1U);
  // The timer belongs to the custom child, not to the dialog, so this also covers windows that go
  // because their parent does.
  DestroyWindow(dialog);
  EXPECT_EQ(backend->ScheduledTimers(), 0U);
}

// The 42 travels from seen.endOnTimer through the dialog procedure's EndDialog to the return value
// of the modal call.
TEST_F(GtkBackendTest, ModalLoopRunsUntilEndDialog) {
  // Set before the call, since WM_INITDIALOG reads it to decide whether to start the timer.
  seen.endOnTimer = 42;
  const DialogTemplate dialogTemplate = Template();
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0), 42);
  // The dialog procedure never kills its timer, so it must have gone with the window.
  EXPECT_EQ(backend->ScheduledTimers(), 0U);
}

// The owner passed at creation decides how a dialog is presented to the window manager. The same
// template is used for both windows, so the owner is the only difference.
TEST_F(GtkBackendTest, OwnedDialogsAreTransientAndModalTheMainOneIsAnOrdinaryWindow) {
  const DialogTemplate dialogTemplate = Template();
  const HWND main = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(main, nullptr);
  const HWND owned = CreateDialogIndirectParam(nullptr, &dialogTemplate, main, DialogProc, 0);
  ASSERT_NE(owned, nullptr);
  GtkWindow* mainWindow = GTK_WINDOW(backend->Widget(main));
  GtkWindow* ownedWindow = GTK_WINDOW(backend->Widget(owned));
  // An owned dialog stays with its owner: transient for it, hinted as a dialog and absent from the
  // taskbar. The dialog without an owner is checked for the opposite of each.
  EXPECT_EQ(gtk_window_get_transient_for(ownedWindow), mainWindow);
  EXPECT_EQ(gtk_window_get_type_hint(ownedWindow), GDK_WINDOW_TYPE_HINT_DIALOG);
  EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(ownedWindow));
  EXPECT_EQ(gtk_window_get_transient_for(mainWindow), nullptr);
  EXPECT_EQ(gtk_window_get_type_hint(mainWindow), GDK_WINDOW_TYPE_HINT_NORMAL);
  EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(mainWindow));
  DestroyWindow(owned);

  // Run modally, only a dialog with an owner is modal to the window manager.
  seen.endOnTimer = 7;
  // The timer switch is turned on only now, because the two modeless dialogs above also receive
  // WM_INITDIALOG and would have started timers of their own.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0), 7);
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialogTemplate, main, DialogProc, 0), 7);
  // In the order of the two runs: false without an owner, true with `main` as owner.
  EXPECT_EQ(seen.modalAtEnd, (std::vector<bool>{false, true}));
  DestroyWindow(main);
}

// The icon resource holds two sizes in different colours, and the desktop scale decides which one
// has enough pixels.
TEST_F(GtkBackendTest, IconControlIsDrawnFromTheImageForTheScreensPixels) {
  // A 32-pixel red image and a large blue one: which was drawn shows in the colour.
  std::vector<win::SurfacePtr> images;
  for (const auto& [size, blue] : {std::pair{32, 0.0}, std::pair{256, 1.0}}) {
    // The SurfacePtr owns the image from here on; destroying the cairo context below releases only
    // the context.
    images.emplace_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    cairo_t* cairo = cairo_create(images.back().get());
    cairo_set_source_rgb(cairo, 1.0 - blue, 0.0, blue);
    cairo_paint(cairo);
    cairo_destroy(cairo);
  }
  // Registered before the dialog is created, because the static item added below names resource
  // 300 in its last field.
  win::AddIconResource(300, std::move(images));
  DialogTemplate dialogTemplate = Template();
  dialogTemplate.items.push_back({WC_STATIC, "", 13, WS_VISIBLE | SS_ICON, 0, 10, 60, 21, 20, 300});
  const HWND dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  const HWND icon = GetDlgItem(dialog, 13);
  struct Case {
    int scale;
    std::uint32_t colour;  // premultiplied ARGB in the middle
  };
  // At scale 2 the icon covers 32 * 2 = 64 pixels, more than the small image has, so the blue
  // 256-pixel one is used. At scale 1 the red 32-pixel image fits exactly. Scale 1 comes last,
  // which leaves the desktop at that scale for the tests that follow.
  for (const Case c : {Case{2, 0xFF0000FFU}, Case{1, 0xFFFF0000U}}) {
    SCOPED_TRACE(c.scale);
    win::SetDesktopScale(c.scale);
    // Gives the control the icon it already has, so that its surface is built under the scale just
    // set.
    SendMessage(icon, STM_SETICON, SendMessage(icon, STM_GETICON, 0, 0), 0);
    cairo_surface_t* shown = nullptr;
    // The property getter hands out a reference of its own, released at the end of the round.
    g_object_get(backend->Widget(icon), "surface", &shown, nullptr);
    ASSERT_NE(shown, nullptr);
    double scaleX = 0;
    double scaleY = 0;
    cairo_surface_get_device_scale(shown, &scaleX, &scaleY);
    EXPECT_EQ(scaleX, c.scale);
    // Device pixels: 64 at scale 2. The device scale checked above makes them take up the same 32
    // units as at scale 1.
    EXPECT_EQ(cairo_image_surface_get_width(shown), 32 * c.scale);
    cairo_surface_flush(shown);
    // Halfway down the image: row 32 of 64 at scale 2, row 16 of 32 at scale 1. The column index
    // below is scaled in the same way.
    const auto* middle = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(shown) + 16 * c.scale * cairo_image_surface_get_stride(shown));
    EXPECT_EQ(middle[16 * c.scale], c.colour);
    cairo_surface_destroy(shown);
  }
  DestroyWindow(dialog);
}

// SystemParametersInfo has to report the current GTK setting at each call, not a value remembered
// from the start.
TEST_F(GtkBackendTest, AnimationSettingIsFollowedLive) {
  GtkSettings* settings = gtk_settings_get_default();
  gboolean before = TRUE;
  g_object_get(settings, "gtk-enable-animations", &before, nullptr);
  // Going to FALSE, TRUE and FALSE again guarantees a change in both directions, whatever the
  // setting was before.
  for (const gboolean enabled : {FALSE, TRUE, FALSE}) {
    SCOPED_TRACE(enabled);
    g_object_set(settings, "gtk-enable-animations", enabled, nullptr);
    // Starts out as the wrong answer, so a call that reports success without writing anything
    // fails the comparison.
    BOOL animate = !enabled;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0));
    EXPECT_EQ(animate, enabled);
  }
  // The settings object is shared by the whole process, so later tests would otherwise inherit the
  // last value.
  g_object_set(settings, "gtk-enable-animations", before, nullptr);
}

// The accessible belongs to its widget and comes without a new reference, so callers must not
// release it or use it after the window is destroyed.
AtkObject* Accessible(HWND window) { return gtk_widget_get_accessible(theBackend->Widget(window)); }

// The roles of the accessible children of a dialog's content, in order.
std::vector<AtkRole> ContentRoles(HWND dialog) {
  AtkObject* content =
      gtk_widget_get_accessible(gtk_bin_get_child(GTK_BIN(theBackend->Widget(dialog))));
  std::vector<AtkRole> roles;
  for (int i = 0; i < atk_object_get_n_accessible_children(content); ++i) {
    // Unlike gtk_widget_get_accessible, this returns a new reference, which the end of the loop
    // gives back.
    AtkObject* child = atk_object_ref_accessible_child(content, i);
    roles.push_back(atk_object_get_role(child));
    // The child's own idea of its index has to agree with the parent's list, also when hidden
    // controls have been left out of it.
    EXPECT_EQ(atk_object_get_index_in_parent(child), i);
    g_object_unref(child);
  }
  return roles;
}

// Takes ownership of a string that GLib allocated and frees it after copying. Null becomes the
// text "(null)", because building a std::string from a null pointer is undefined; a comparison
// then fails readably.
std::string Taken(gchar* text) {
  std::string taken = text != nullptr ? text : "(null)";
  g_free(text);
  return taken;
}

// Listens to the signals an assistive technology would get while the accessibility functions
// change the custom window, the trackbar and the label, then compares both the signals and the
// state that can be queried.
TEST_F(GtkBackendTest, AccessiblesCarryTheRoleValueLabelAndAnnouncementsOfTheCore) {
  const DialogTemplate dialogTemplate = Template();
  const HWND dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  const HWND label = GetDlgItem(dialog, 11);
  const HWND trackbar = GetDlgItem(dialog, 12);
  const HWND custom = GetDlgItem(dialog, kCustomId);

  // A custom window: a drawing until its owner says it is a status display with a value.
  AtkObject* display = Accessible(custom);
  EXPECT_EQ(atk_object_get_role(display), ATK_ROLE_DRAWING_AREA);
  // The handlers write into these local vectors through their user data, so the dialog has to be
  // destroyed before they go out of scope.
  std::vector<std::string> inserted;
  std::vector<std::string> removed;
  // The plus sign turns the captureless lambda into a plain function pointer, which the G_CALLBACK
  // cast needs. One handler serves both signals, as the vector to fill comes in as user data.
  auto record = +[](AtkObject*, gint, gint, gchar* text, gpointer into) {
    static_cast<std::vector<std::string>*>(into)->push_back(text);
  };
  g_signal_connect(display, "text-insert", G_CALLBACK(record), &inserted);
  g_signal_connect(display, "text-remove", G_CALLBACK(record), &removed);
  std::vector<std::string> described;
  g_signal_connect(display, "notify::accessible-description",
                   G_CALLBACK(+[](AtkObject* accessible, GParamSpec*, gpointer into) {
                     static_cast<std::vector<std::string>*>(into)->push_back(
                         atk_object_get_description(accessible));
                   }),
                   &described);
  // Null, not an empty string, as long as no value has been given.
  EXPECT_EQ(atk_object_get_description(display), nullptr);
  win::SetAccessibleRole(custom, win::AccessibleRole::Status);
  win::SetAccessibleValue(custom, {"12356.9", 12356.9, 0.0, 99999.9});
  win::SetAccessibleValue(custom, {"7.0", 7.0, 0.0, 99999.9});
  EXPECT_EQ(atk_object_get_role(display), ATK_ROLE_STATUSBAR);
  // An end offset of -1 means up to the end of the text.
  EXPECT_EQ(Taken(atk_text_get_text(ATK_TEXT(display), 0, -1)), "7.0");
  EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(display)), 3);
  gdouble number = 0.0;
  gchar* text = nullptr;
  // Stores a newly allocated string in `text`, which Taken frees below.
  atk_value_get_value_and_text(ATK_VALUE(display), &number, &text);
  EXPECT_EQ(number, 7.0);
  EXPECT_EQ(Taken(text), "7.0");
  // The range is a copy made for the caller, hence the atk_range_free after use.
  AtkRange* range = atk_value_get_range(ATK_VALUE(display));
  EXPECT_EQ(atk_range_get_upper_limit(range), 99999.9);
  atk_range_free(range);
  // Each new value replaces the whole text. The first one had nothing to remove, so two insertions
  // stand against a single removal.
  EXPECT_EQ(inserted, (std::vector<std::string>{"12356.9", "7.0"}));
  EXPECT_EQ(removed, std::vector<std::string>{"12356.9"});
  // The description follows the value text, and tells of each change.
  EXPECT_STREQ(atk_object_get_description(display), "7.0");
  EXPECT_EQ(described, (std::vector<std::string>{"12356.9", "7.0"}));
  // Setting the same value again is no change: the count stays at 2, and a reader is not made to
  // repeat itself.
  win::SetAccessibleValue(custom, {"7.0", 7.0, 0.0, 99999.9});
  EXPECT_EQ(described.size(), 2U);

  std::vector<std::string> announced;
  g_signal_connect(display, "announcement", G_CALLBACK(+[](AtkObject*, gchar* said, gpointer into) {
                     static_cast<std::vector<std::string>*>(into)->push_back(said);
                   }),
                   &announced);
  // The text equals the current value and is still announced, so announcements are not filtered
  // the way unchanged values are.
  win::AnnounceAccessibly(custom, "7.0");
  EXPECT_EQ(announced, std::vector<std::string>{"7.0"});

  // A trackbar reads in its owner's units, and a value set from outside moves it as a user
  // would.
  SendMessage(trackbar, TBM_SETRANGEMIN, FALSE, 20);
  SendMessage(trackbar, TBM_SETRANGEMAX, FALSE, 300);
  SendMessage(trackbar, TBM_SETPOS, TRUE, 300);
  AtkObject* slider = Accessible(trackbar);
  atk_value_get_value_and_text(ATK_VALUE(slider), &number, &text);
  // What the text holds before the owner gives a value is left unchecked; it still has to be
  // freed.
  g_free(text);
  EXPECT_EQ(number, 300.0);  // in positions, until the owner gives its own value
  range = atk_value_get_range(ATK_VALUE(slider));
  EXPECT_EQ(atk_range_get_upper_limit(range), 300.0);
  atk_range_free(range);
  // Collects each attribute named "valuetext" instead of stopping at the first, so that a missing
  // one shows as an empty list and a doubled one as two entries.
  const auto valueTextAttribute = [slider] {
    AtkAttributeSet* attributes = atk_object_get_attributes(slider);
    std::vector<std::string> found;
    for (GSList* link = attributes; link != nullptr; link = link->next) {
      const auto* attribute = static_cast<AtkAttribute*>(link->data);
      if (std::string(attribute->name) == "valuetext") found.emplace_back(attribute->value);
    }
    atk_attribute_set_free(attributes);
    return found;
  };
  EXPECT_EQ(valueTextAttribute(), std::vector<std::string>{});
  // The owner's units are hundredths of positions here: the range 20 to 300 stands for 0.2 to 3.0,
  // and position 300 reads as 3.00.
  win::SetAccessibleValue(trackbar, {"3.00", 3.0, 0.2, 3.0});
  atk_value_get_value_and_text(ATK_VALUE(slider), &number, &text);
  EXPECT_EQ(number, 3.0);
  EXPECT_EQ(Taken(text), "3.00");
  EXPECT_EQ(valueTextAttribute(), std::vector<std::string>{"3.00"});
  // The value is mapped back to a position in proportion: 0.5 lies 0.3 above the lower end of a
  // span of 2.8, and 0.3 / 2.8 of the 280 positions is 30, which added to 20 gives 50.
  atk_value_set_value(ATK_VALUE(slider), 0.5);
  EXPECT_EQ(SendMessage(trackbar, TBM_GETPOS, 0, 0), 50);
  // Reported as a thumb move with its position in the high word. It is the only entry, because the
  // TBM_SETPOS above sent nothing.
  EXPECT_EQ(seen.hscrolls, std::vector<WPARAM>{MAKEWPARAM(TB_THUMBPOSITION, 50)});

  // The label, both ways, and no more once it is taken back.
  win::SetAccessibleLabel(trackbar, label);
  // The relation set comes with a reference of its own, so the answer is saved before the set is
  // released.
  const auto related = [](AtkObject* from, AtkRelationType type, AtkObject* to) {
    AtkRelationSet* set = atk_object_ref_relation_set(from);
    const bool found = atk_relation_set_contains_target(set, type, to) != FALSE;
    g_object_unref(set);
    return found;
  };
  EXPECT_TRUE(related(slider, ATK_RELATION_LABELLED_BY, Accessible(label)));
  EXPECT_TRUE(related(Accessible(label), ATK_RELATION_LABEL_FOR, slider));
  // A null label withdraws the relation, and it has to vanish from both ends, or the label would
  // go on pointing at a control it no longer names.
  win::SetAccessibleLabel(trackbar, nullptr);
  EXPECT_FALSE(related(slider, ATK_RELATION_LABELLED_BY, Accessible(label)));
  EXPECT_FALSE(related(Accessible(label), ATK_RELATION_LABEL_FOR, slider));
  DestroyWindow(dialog);
}

TEST_F(GtkBackendTest, OnlyWhatAUserPerceivesIsAnAccessibleChild) {
  const DialogTemplate dialogTemplate = Template();
  const HWND main = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(main, nullptr);
  // In the order of the template's items, which is the order a reader steps through.
  const std::vector<AtkRole> all{ATK_ROLE_PUSH_BUTTON, ATK_ROLE_LABEL, ATK_ROLE_SLIDER,
                                 ATK_ROLE_DRAWING_AREA};
  EXPECT_EQ(ContentRoles(main), all);

  // A hidden static goes, and comes back in its place when shown.
  AtkObject* content = gtk_widget_get_accessible(gtk_bin_get_child(GTK_BIN(backend->Widget(main))));
  std::vector<std::string> changes;
  // Connected without a detail, so additions and removals both arrive here; only the index is
  // recorded.
  g_signal_connect(content, "children-changed",
                   G_CALLBACK(+[](AtkObject*, guint index, gpointer, gpointer into) {
                     static_cast<std::vector<std::string>*>(into)->push_back(std::to_string(index));
                   }),
                   &changes);
  const HWND label = GetDlgItem(main, 11);
  ShowWindow(label, SW_HIDE);
  EXPECT_EQ(ContentRoles(main),
            (std::vector<AtkRole>{ATK_ROLE_PUSH_BUTTON, ATK_ROLE_SLIDER, ATK_ROLE_DRAWING_AREA}));
  ShowWindow(label, SW_SHOW);
  EXPECT_EQ(ContentRoles(main), all);
  // The label sits between the button at 0 and the slider, so it leaves from index 1 and returns
  // to index 1 instead of being added at the end.
  EXPECT_EQ(changes, (std::vector<std::string>{"1", "1"}));

  // A static icon without a name is a decoration.
  const HWND icon = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 32, 32,
                                   main, nullptr, nullptr, nullptr);
  ASSERT_NE(icon, nullptr);
  // The dialog now has a fifth child window, yet the accessible list is the same as before.
  EXPECT_EQ(ContentRoles(main), all);

  // An owned window is a dialog to assistive technologies; the main one a frame.
  const HWND owned = CreateDialogIndirectParam(nullptr, &dialogTemplate, main, DialogProc, 0);
  EXPECT_EQ(atk_object_get_role(Accessible(owned)), ATK_ROLE_DIALOG);
  EXPECT_EQ(atk_object_get_role(Accessible(main)), ATK_ROLE_FRAME);
  DestroyWindow(owned);
  DestroyWindow(main);
}

}  // namespace
