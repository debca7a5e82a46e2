// The GTK back end on a real display (Xvfb under the test command): controls at their exact
// rectangles, custom windows painted through "draw", timers on the GLib loop and gone with
// their window, modal loops, and which trackbar moves reach the program. Skipped without a
// display.
#include "platform/win/gtk/gtk_backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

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

namespace {

struct Seen {
  std::vector<WPARAM> hscrolls;
  std::vector<int> commands;
  int paints = 0;
  bool paintLeftHalf = false;  // custom windows paint their left half red
  int timers = 0;
  INT_PTR endOnTimer = 0;  // nonzero: a timer ends the dialog with this
  std::vector<bool> modalAtEnd;
} seen;

// The installed back end, for what the dialog procedure looks at.
win::gtk::GtkBackend* theBackend = nullptr;

INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      if (seen.endOnTimer != 0) SetTimer(dialog, 1, 10, nullptr);
      return TRUE;
    case WM_TIMER:
      seen.modalAtEnd.push_back(gtk_window_get_modal(GTK_WINDOW(theBackend->Widget(dialog))));
      EndDialog(dialog, seen.endOnTimer);
      return TRUE;
    case WM_HSCROLL:
      seen.hscrolls.push_back(wParam);
      return TRUE;
    case WM_COMMAND:
      seen.commands.push_back(LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CustomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++seen.paints;
  if (message == WM_PAINT && seen.paintLeftHalf) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    cairo_rectangle(dc->cairo, 0, 0, client.right / 2.0, client.bottom);
    cairo_set_source_rgb(dc->cairo, 1.0, 0.0, 0.0);
    cairo_fill(dc->cairo);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_TIMER) ++seen.timers;
  return DefWindowProc(window, message, wParam, lParam);
}

constexpr int kCustomId = 50;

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
  const gint64 deadline = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

class GtkBackendTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("GTK_THEME", "Adwaita", 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GDK_SCALE", "1", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    std::unique_ptr<win::gtk::GtkBackend> created = win::gtk::GtkBackend::Create();
    backend = created.get();
    theBackend = backend;
    if (backend != nullptr) win::InstallBackend(std::move(created));
    WNDCLASS custom{};
    custom.lpfnWndProc = CustomProc;
    custom.lpszClassName = "GtkTestCustom";
    RegisterClass(&custom);
  }
  void SetUp() override {
    if (backend == nullptr) GTEST_SKIP() << "no display";
    seen = {};
  }

  static inline win::gtk::GtkBackend* backend = nullptr;
};

TEST_F(GtkBackendTest, ControlsTakeTheirExactRectanglesAndCustomWindowsPaint) {
  const DialogTemplate dialogTemplate = Template();
  const HWND dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  const HWND custom = GetDlgItem(dialog, kCustomId);
  ASSERT_TRUE(
      LoopUntil([&] { return gtk_widget_get_mapped(backend->Widget(custom)) && seen.paints > 0; }));

  for (int id : {10, 11, 12, kCustomId}) {
    SCOPED_TRACE(id);
    const HWND control = GetDlgItem(dialog, id);
    RECT rect{};
    GetWindowRect(control, &rect);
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
  gtk_widget_get_allocation(gtk_bin_get_child(GTK_BIN(backend->Widget(dialog))), &content);
  EXPECT_EQ(content.width, client.right);
  EXPECT_EQ(content.height, client.bottom);

  // The theme's window background is the system's button face (Adwaita: #F6F5F4).
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x00F4F5F6U);

  gtk_button_clicked(GTK_BUTTON(backend->Widget(GetDlgItem(dialog, 10))));
  EXPECT_EQ(seen.commands, std::vector<int>{10});
  DestroyWindow(dialog);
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
  ASSERT_TRUE(LoopUntil([&] { return gtk_widget_get_mapped(custom) && seen.paints > 0; }));
  const int width = gtk_widget_get_allocated_width(custom);
  const int height = gtk_widget_get_allocated_height(custom);
  // The middle pixels of the left and right halves, drawn onto a transparent image.
  auto draw = [&] {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(image);
    gtk_widget_draw(custom, cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(image);
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(image) + height / 2 * cairo_image_surface_get_stride(image));
    const std::pair halves{row[width / 4], row[width * 3 / 4]};
    cairo_surface_destroy(image);
    return halves;
  };
  seen.paintLeftHalf = true;
  EXPECT_EQ(draw(), std::pair(0xFFFF0000U, 0U));
  seen.paintLeftHalf = false;
  EXPECT_EQ(draw(), std::pair(0U, 0U));
  DestroyWindow(dialog);
}

TEST_F(GtkBackendTest, OnlyTheUsersTrackbarMovesSendHScroll) {
  const DialogTemplate dialogTemplate = Template();
  const HWND dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  const HWND trackbar = GetDlgItem(dialog, 12);
  GtkRange* range = GTK_RANGE(backend->Widget(trackbar));
  SendMessage(trackbar, TBM_SETRANGEMIN, FALSE, 20);
  SendMessage(trackbar, TBM_SETRANGEMAX, FALSE, 300);
  SendMessage(trackbar, TBM_SETLINESIZE, 0, 10);
  SendMessage(trackbar, TBM_SETPOS, TRUE, 50);
  EXPECT_EQ(gtk_range_get_value(range), 50.0);
  EXPECT_TRUE(seen.hscrolls.empty());

  g_signal_emit_by_name(range, "move-slider", GTK_SCROLL_STEP_RIGHT);
  EXPECT_EQ(SendMessage(trackbar, TBM_GETPOS, 0, 0), 60);
  EXPECT_EQ(gtk_range_get_value(range), 60.0);
  EXPECT_EQ(seen.hscrolls, std::vector<WPARAM>{TB_LINEDOWN});
  DestroyWindow(dialog);
}

TEST_F(GtkBackendTest, TimersRunOnTheLoopAndGoWithTheirWindow) {
  const DialogTemplate dialogTemplate = Template();
  const HWND dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  const HWND custom = GetDlgItem(dialog, kCustomId);
  SetTimer(custom, 7, 10, nullptr);
  EXPECT_EQ(backend->ScheduledTimers(), 1U);
  ASSERT_TRUE(LoopUntil([] { return seen.timers >= 2; }));
  KillTimer(custom, 7);
  EXPECT_EQ(backend->ScheduledTimers(), 0U);

  SetTimer(custom, 7, 10, nullptr);
  SetTimer(custom, 7, 20, nullptr);  // restarted, not doubled
  EXPECT_EQ(backend->ScheduledTimers(), 1U);
  DestroyWindow(dialog);
  EXPECT_EQ(backend->ScheduledTimers(), 0U);
}

TEST_F(GtkBackendTest, ModalLoopRunsUntilEndDialog) {
  seen.endOnTimer = 42;
  const DialogTemplate dialogTemplate = Template();
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0), 42);
  EXPECT_EQ(backend->ScheduledTimers(), 0U);
}

TEST_F(GtkBackendTest, OwnedDialogsAreTransientAndModalTheMainOneIsAnOrdinaryWindow) {
  const DialogTemplate dialogTemplate = Template();
  const HWND main = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0);
  ASSERT_NE(main, nullptr);
  const HWND owned = CreateDialogIndirectParam(nullptr, &dialogTemplate, main, DialogProc, 0);
  ASSERT_NE(owned, nullptr);
  GtkWindow* mainWindow = GTK_WINDOW(backend->Widget(main));
  GtkWindow* ownedWindow = GTK_WINDOW(backend->Widget(owned));
  EXPECT_EQ(gtk_window_get_transient_for(ownedWindow), mainWindow);
  EXPECT_EQ(gtk_window_get_type_hint(ownedWindow), GDK_WINDOW_TYPE_HINT_DIALOG);
  EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(ownedWindow));
  EXPECT_EQ(gtk_window_get_transient_for(mainWindow), nullptr);
  EXPECT_EQ(gtk_window_get_type_hint(mainWindow), GDK_WINDOW_TYPE_HINT_NORMAL);
  EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(mainWindow));
  DestroyWindow(owned);

  // Run modally, only a dialog with an owner is modal to the window manager.
  seen.endOnTimer = 7;
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialogTemplate, nullptr, DialogProc, 0), 7);
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialogTemplate, main, DialogProc, 0), 7);
  EXPECT_EQ(seen.modalAtEnd, (std::vector<bool>{false, true}));
  DestroyWindow(main);
}

TEST_F(GtkBackendTest, IconControlIsDrawnFromTheImageForTheScreensPixels) {
  // A 32-pixel red image and a large blue one: which was drawn shows in the colour.
  std::vector<win::SurfacePtr> images;
  for (const auto& [size, blue] : {std::pair{32, 0.0}, std::pair{256, 1.0}}) {
    images.emplace_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    cairo_t* cairo = cairo_create(images.back().get());
    cairo_set_source_rgb(cairo, 1.0 - blue, 0.0, blue);
    cairo_paint(cairo);
    cairo_destroy(cairo);
  }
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
  for (const Case c : {Case{2, 0xFF0000FFU}, Case{1, 0xFFFF0000U}}) {
    SCOPED_TRACE(c.scale);
    win::SetDesktopScale(c.scale);
    SendMessage(icon, STM_SETICON, SendMessage(icon, STM_GETICON, 0, 0), 0);
    cairo_surface_t* shown = nullptr;
    g_object_get(backend->Widget(icon), "surface", &shown, nullptr);
    ASSERT_NE(shown, nullptr);
    double scaleX = 0;
    double scaleY = 0;
    cairo_surface_get_device_scale(shown, &scaleX, &scaleY);
    EXPECT_EQ(scaleX, c.scale);
    EXPECT_EQ(cairo_image_surface_get_width(shown), 32 * c.scale);
    cairo_surface_flush(shown);
    const auto* middle = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(shown) + 16 * c.scale * cairo_image_surface_get_stride(shown));
    EXPECT_EQ(middle[16 * c.scale], c.colour);
    cairo_surface_destroy(shown);
  }
  DestroyWindow(dialog);
}

TEST_F(GtkBackendTest, AnimationSettingIsFollowedLive) {
  GtkSettings* settings = gtk_settings_get_default();
  gboolean before = TRUE;
  g_object_get(settings, "gtk-enable-animations", &before, nullptr);
  for (const gboolean enabled : {FALSE, TRUE, FALSE}) {
    SCOPED_TRACE(enabled);
    g_object_set(settings, "gtk-enable-animations", enabled, nullptr);
    BOOL animate = !enabled;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0));
    EXPECT_EQ(animate, enabled);
  }
  g_object_set(settings, "gtk-enable-animations", before, nullptr);
}

}  // namespace
