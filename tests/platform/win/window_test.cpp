/*
 * Tests the window core on a headless back end under a manual clock, so message order, timer times
 * and pixels do not depend on a display or on real time. Windows of one registered class send
 * their messages to RecordingProc, which logs them in a global list that the tests then compare.
 * Sent messages, creation, destruction and UpdateWindow act at once, while posted messages, timers
 * and ordinary paints wait for Pump or RunFor. Tests therefore often clear the list just before
 * the step they examine. The last test stands outside the fixture, because it needs a process
 * without a back end.
 */
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/headless/headless_backend.h"
#include "platform/win/paint.h"
#include "platform/win/system.h"
#include "platform/win/timers.h"

using namespace win;

namespace {

// One logged message. The paint rectangle stays empty except for WM_PAINT.
struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LONGLONG tick;  // the performance counter when it arrived
  RECT paintRect;
};

std::vector<Received> received;
// What the procedure answers to WM_CREATE; -1 makes the creation fail.
LRESULT createResult = 0;
// WM_PAINT fills what it may paint with red, through the device context's cairo context.
bool paintDraws = true;

// Logs the messages the tests care about and ignores the others, so that expected lists can be
// exact. Those without an answer of their own go on to DefWindowProc, whose result matters: it
// lets WM_NCCREATE continue the creation and fills the background for WM_ERASEBKGND.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Received r{window, message, wParam, win::PerformanceCount(), {}};
  switch (message) {
    case WM_CREATE:
      received.push_back(r);
      return createResult;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      // The rectangle is known only after BeginPaint, so WM_PAINT is logged at the end of its case
      // instead of on arrival.
      r.paintRect = paint.rcPaint;
      if (paintDraws) {
        cairo_set_source_rgb(dc->cairo, 1, 0, 0);
        cairo_paint(dc->cairo);
      }
      EndPaint(window, &paint);
      received.push_back(r);
      return 0;
    }
    case WM_USER + 7:
      received.push_back(r);
      // A result that depends on the argument lets a test see that SendMessage returns the
      // procedure's own answer, such as 42 for 21.
      return static_cast<LRESULT>(wParam * 2);
    case WM_NCCREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_TIMER:
    case WM_ERASEBKGND:
      received.push_back(r);
      break;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class WindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "Recording";
    RegisterClass(&windowClass);
  }
  void SetUp() override {
    received.clear();
    createResult = 0;
    paintDraws = true;
  }
  // Some tests have already destroyed their windows; for those DestroyWindow only refuses the
  // stale handle. With all windows gone, a timer still scheduled would be a leftover.
  void TearDown() override {
    for (HWND w : made_) DestroyWindow(w);
    EXPECT_EQ(headless.ScheduledTimers(), 0u);
  }
  HWND Make(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
            UINT_PTR id = 0) {
    // For a child window the menu parameter carries the control id, as in Win32, hence the cast.
    HWND w = CreateWindowEx(0, "Recording", "", style, x, y, width, height, parent,
                            reinterpret_cast<HMENU>(id), nullptr, nullptr);
    // Only windows without a parent are remembered, because children are destroyed along with
    // theirs.
    if (w != nullptr && parent == nullptr) made_.push_back(w);
    return w;
  }
  // The messages of a single window in order of arrival; the order between windows is lost, so a
  // test that needs it reads `received` itself.
  std::vector<UINT> Messages(HWND window) const {
    std::vector<UINT> messages;
    for (const Received& r : received) {
      if (r.window == window) messages.push_back(r.message);
    }
    return messages;
  }

  win::headless::HeadlessBackend& headless = win::headless::Use();
  // Starts at one second in nanosecond ticks and moves only when a test advances it, for example
  // through RunFor.
  win::ManualClock clock{1'000'000'000};
  std::vector<HWND> made_;
};

TEST_F(WindowTest, CreationAndDestructionMessagesInOrder) {
  const HWND top = Make(WS_POPUP, 10, 20, 200, 100);
  const HWND child = Make(WS_CHILD, 5, 6, 50, 40, top, 77);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Messages(child), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetWindowLongPtr(child, GWLP_ID), 77);
  EXPECT_EQ(SendMessage(child, WM_USER + 7, 21, 0), 42);

  received.clear();
  EXPECT_EQ(DestroyWindow(top), TRUE);
  // WM_DESTROY from the top down, WM_NCDESTROY from the bottom up.
  std::vector<std::pair<HWND, UINT>> order;
  // Keeps the window beside each message, since the order between parent and child is the point
  // here.
  for (const Received& r : received) order.emplace_back(r.window, r.message);
  EXPECT_EQ(
      order,
      (std::vector<std::pair<HWND, UINT>>{
          {top, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, StaleAndMadeUpHandlesAreRefused) {
  const HWND top = Make(WS_POPUP, 0, 0, 10, 10);
  DestroyWindow(top);
  const HWND madeUp = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
  // Three kinds of bad handle: one that was valid once, one that was invented, and null.
  for (HWND bad : {top, madeUp, HWND{}}) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(bad));
    RECT rect{1, 2, 3, 4};
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_EQ(SendMessage(bad, WM_USER + 7, 1, 0), 0);
    EXPECT_FALSE(PostMessage(bad, WM_USER + 7, 1, 0));
    EXPECT_EQ(SetTimer(bad, 1, 25, nullptr), 0u);
    EXPECT_FALSE(InvalidateRect(bad, nullptr, TRUE));
    EXPECT_FALSE(GetClientRect(bad, &rect));
    EXPECT_FALSE(DestroyWindow(bad));
    // A child cannot be created under a parent that does not exist.
    EXPECT_EQ(
        CreateWindowEx(0, "Recording", "", WS_CHILD, 0, 0, 1, 1, bad, nullptr, nullptr, nullptr),
        nullptr);
  }
  EXPECT_EQ(received.size(), 4u);  // only the creation and destruction of `top`
  // The desktop is a window, and the root of every top-level one, that cannot be destroyed.
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));
  EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
  // Handles are never reused.
  const HWND next = Make(WS_POPUP, 0, 0, 10, 10);
  EXPECT_NE(next, top);
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowTest, FailedCreationLeavesNoWindow) {
  createResult = -1;
  EXPECT_EQ(Make(WS_POPUP, 0, 0, 10, 10), nullptr);
  // Creation returned null, so the handle is taken from the log. A window refused in WM_CREATE
  // still gets both destruction messages and can release what it had set up.
  ASSERT_EQ(Messages(received.front().window),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(received.front().window));
}

TEST_F(WindowTest, PostedMessagesWaitForThePump) {
  const HWND top = Make(WS_POPUP, 0, 0, 10, 10);
  received.clear();
  EXPECT_TRUE(PostMessage(top, WM_USER + 7, 1, 0));
  EXPECT_TRUE(PostMessage(top, WM_USER + 7, 2, 0));
  EXPECT_TRUE(received.empty());
  headless.Pump();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].wParam, 1u);
  EXPECT_EQ(received[1].wParam, 2u);
  // A message posted to a window that is then destroyed is dropped.
  PostMessage(top, WM_USER + 7, 3, 0);
  DestroyWindow(top);
  received.clear();
  headless.Pump();
  EXPECT_TRUE(received.empty());
}

TEST_F(WindowTest, TimersArriveAtTheirClockTimesUntilKilled) {
  const HWND top = Make(WS_POPUP, 0, 0, 10, 10);
  const LONGLONG start = clock.Now();
  ASSERT_EQ(SetTimer(top, 1253, 25, nullptr), 1253u);
  ASSERT_EQ(SetTimer(top, 7, 40, nullptr), 7u);
  received.clear();
  headless.RunFor(clock, 100);
  std::vector<std::pair<WPARAM, LONGLONG>> ticks;
  for (const Received& r : received) {
    // Nanosecond ticks since the start, turned into milliseconds: 25,000,000 becomes 25.
    if (r.message == WM_TIMER) ticks.emplace_back(r.wParam, (r.tick - start) / 1'000'000);
  }
  // Both timers merged in the order they fall due. The tick at exactly 100 ms still belongs to the
  // run of 100.
  EXPECT_EQ(ticks, (std::vector<std::pair<WPARAM, LONGLONG>>{
                       {1253, 25}, {7, 40}, {1253, 50}, {1253, 75}, {7, 80}, {1253, 100}}));

  EXPECT_TRUE(KillTimer(top, 1253));
  // The second call finds no timer and says so.
  EXPECT_FALSE(KillTimer(top, 1253));
  received.clear();
  headless.RunFor(clock, 100);
  for (const Received& r : received) EXPECT_EQ(r.wParam, 7u);
  EXPECT_EQ(headless.ScheduledTimers(top), 1u);

  // Destroying the window ends its timers.
  DestroyWindow(top);
  EXPECT_EQ(headless.ScheduledTimers(), 0u);
}

// A timer procedure is a plain function, so its calls are recorded in a global that the test has
// to clear itself.
std::vector<UINT_PTR> procedureTicks;
void RecordTick(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) procedureTicks.push_back(id);
}

TEST_F(WindowTest, ATimerWithAProcedureCallsItInsteadOfSendingWmTimer) {
  const HWND top = Make(WS_POPUP, 0, 0, 10, 10);
  procedureTicks.clear();
  SetTimer(top, 3, 10, RecordTick);
  received.clear();
  headless.RunFor(clock, 20);
  // Twenty milliseconds at an interval of ten give two calls, and the window's own procedure sees
  // neither.
  EXPECT_EQ(procedureTicks, (std::vector<UINT_PTR>{3, 3}));
  EXPECT_TRUE(Messages(top).empty());
  KillTimer(top, 3);
}

TEST_F(WindowTest, SettingATimerAgainRestartsIt) {
  const HWND top = Make(WS_POPUP, 0, 0, 10, 10);
  SetTimer(top, 1, 30, nullptr);
  headless.RunFor(clock, 20);
  // Set again after 20 ms, the timer is due at 50 instead of 30. The run of 29 ms passes the old
  // time without a tick and stops at 49; one more millisecond brings it.
  SetTimer(top, 1, 30, nullptr);
  received.clear();
  headless.RunFor(clock, 29);
  EXPECT_TRUE(Messages(top).empty());
  headless.RunFor(clock, 1);
  EXPECT_EQ(Messages(top), std::vector<UINT>{WM_TIMER});
  KillTimer(top, 1);
}

TEST_F(WindowTest, InvalidationsEndInOnePaintThatReachesThePixels) {
  const HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 30);
  headless.Pump();  // the first paint after showing
  received.clear();

  const RECT a{2, 3, 10, 12};
  const RECT b{20, 5, 30, 8};
  InvalidateRect(top, &a, FALSE);
  // A single request to erase is enough: the paint that follows erases once, although the other
  // two calls pass FALSE.
  InvalidateRect(top, &b, TRUE);
  InvalidateRect(top, &a, FALSE);
  EXPECT_TRUE(received.empty());
  headless.Pump();
  ASSERT_EQ(Messages(top), (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}));
  const RECT& painted = received.back().paintRect;
  // The smallest rectangle around both areas: left and top from `a` (2, 3), right from `b` (30),
  // bottom from `a` (12).
  EXPECT_EQ(std::vector<LONG>({painted.left, painted.top, painted.right, painted.bottom}),
            std::vector<LONG>({2, 3, 30, 12}));
  // Painting was clipped to the invalid rectangle.
  EXPECT_EQ(headless.Pixel(top, 2, 3), 0xFFFF0000u);
  // Right and bottom are exclusive, so (29, 11) is the last pixel inside.
  EXPECT_EQ(headless.Pixel(top, 29, 11), 0xFFFF0000u);
  received.clear();
  headless.Pump();
  EXPECT_TRUE(received.empty());

  // UpdateWindow paints at once, without waiting for the pump.
  InvalidateRect(top, &a, FALSE);
  UpdateWindow(top);
  // No WM_ERASEBKGND this time, because the invalidation did not ask for erasing.
  EXPECT_EQ(Messages(top), std::vector<UINT>{WM_PAINT});

  // Erasing fills with the class background, the headless desktop's button face.
  paintDraws = false;
  InvalidateRect(top, nullptr, TRUE);
  headless.Pump();
  // System colours keep red in the lowest byte, while a pixel has it above green and blue, so
  // 0x00F4F5F6 and 0xFFF6F5F4 are the same colour.
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x00F4F5F6u);
  EXPECT_EQ(headless.Pixel(top, 0, 0), 0xFFF6F5F4u);
  EXPECT_EQ(headless.Pixel(top, 39, 29), 0xFFF6F5F4u);
}

TEST_F(WindowTest, HiddenWindowsPaintOnceShown) {
  const HWND top = Make(WS_POPUP, 0, 0, 10, 10);
  const HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top, 1);
  InvalidateRect(child, nullptr, FALSE);
  headless.Pump();
  // The child has the visible style, but its parent is hidden, so its invalid area waits.
  EXPECT_TRUE(Messages(child) == (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
  ShowWindow(top, SW_SHOW);
  headless.Pump();
  EXPECT_EQ(Messages(child).back(), static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(Messages(top).back(), static_cast<UINT>(WM_PAINT));
}

TEST_F(WindowTest, RectanglesInClientAndScreenCoordinates) {
  const HWND top = Make(WS_POPUP, 100, 50, 300, 200);
  const HWND child = Make(WS_CHILD, 10, 20, 30, 40, top, 1);
  const HWND grandchild = Make(WS_CHILD, 1, 2, 3, 4, child, 2);
  RECT rect{};
  GetWindowRect(grandchild, &rect);
  // Offsets add up through the parents: 100 + 10 + 1 = 111 and 50 + 20 + 2 = 72; the size of 3 by
  // 4 gives 114 and 76.
  EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}),
            std::vector<LONG>({111, 72, 114, 76}));
  GetClientRect(child, &rect);
  EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}),
            std::vector<LONG>({0, 0, 30, 40}));
  // The same screen point, now relative to the top window: 111 - 100 = 11 and 72 - 50 = 22.
  POINT point{111, 72};
  ScreenToClient(top, &point);
  EXPECT_EQ(std::vector<LONG>({point.x, point.y}), std::vector<LONG>({11, 22}));

  // Resizing gives the client area a surface of the new size.
  MoveWindow(child, 10, 20, 60, 10, TRUE);
  ASSERT_NE(headless.Surface(child), nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(headless.Surface(child)), 60);
  EXPECT_EQ(cairo_image_surface_get_height(headless.Surface(child)), 10);
}

std::vector<LONG> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Positions and sizes beyond what the window system carries are clamped, by creation and by
// moving alike, and mapping points through windows at the far ends of the range stops at the
// ends of int instead of overflowing.
TEST_F(WindowTest, PositionsAndSizesAreClampedToTheirRanges) {
  using win::kMaxWindowPosition, win::kMinWindowPosition, win::kMaxWindowSize;
  struct Case {
    int x, y, width, height;
    RECT clamped;
  };
  // In turn: a width too large, a position too far right, and everything below its range. Negative
  // sizes become 0, so in the last case the right and bottom edges equal the left and top ones.
  const Case cases[] = {
      {4, 4, INT_MAX, 10, {4, 4, 4 + kMaxWindowSize, 14}},
      {INT_MAX - 10, 4, 300, 56, {kMaxWindowPosition, 4, kMaxWindowPosition + 300, 60}},
      {INT_MIN,
       INT_MIN,
       -5,
       INT_MIN,
       {kMinWindowPosition, kMinWindowPosition, kMinWindowPosition, kMinWindowPosition}},
  };
  const HWND moved = Make(WS_POPUP, 0, 0, 10, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.width << " x " << c.height);
    // The same numbers go through creation and through MoveWindow, so the two cannot drift apart
    // in how they clamp.
    const HWND made = Make(WS_POPUP, c.x, c.y, c.width, c.height);
    MoveWindow(moved, c.x, c.y, c.width, c.height, FALSE);
    for (HWND window : {made, moved}) {
      RECT rect{};
      GetWindowRect(window, &rect);
      EXPECT_EQ(Edges(rect), Edges(c.clamped));
    }
    DestroyWindow(made);
  }

  MoveWindow(moved, kMaxWindowPosition, kMaxWindowPosition, 10, 10, FALSE);
  // The child's offset is clamped by itself and then added to a parent already at the limit, so
  // screen coordinates can reach twice the largest position.
  const HWND child = Make(WS_CHILD, INT_MAX, INT_MAX, INT_MAX, INT_MAX, moved, 1);
  RECT rect{};
  GetWindowRect(child, &rect);
  EXPECT_EQ(Edges(rect), (std::vector<LONG>{2 * kMaxWindowPosition, 2 * kMaxWindowPosition,
                                            2 * kMaxWindowPosition + kMaxWindowSize,
                                            2 * kMaxWindowPosition + kMaxWindowSize}));
  // Mapping to the screen adds that doubled offset: x is already at INT_MAX and stays there, while
  // y starts at INT_MIN, has room and moves by the exact amount.
  POINT far{INT_MAX, INT_MIN};
  ClientToScreen(child, &far);
  EXPECT_EQ(std::vector<LONG>({far.x, far.y}),
            std::vector<LONG>({INT_MAX, INT_MIN + 2 * kMaxWindowPosition}));
  // The way back subtracts, so this time x stops at INT_MIN and y moves exactly.
  far = {INT_MIN, INT_MAX};
  ScreenToClient(child, &far);
  EXPECT_EQ(std::vector<LONG>({far.x, far.y}),
            std::vector<LONG>({INT_MIN, INT_MAX - 2 * kMaxWindowPosition}));
}

// A client area of more device pixels than cairo's largest image has no surface to paint on;
// resizing and rescaling such a window, to sizes that fit and sizes that do not, keeps every
// usable surface at its size and leaks nothing (LeakSanitizer watches).
TEST_F(WindowTest, AClientAreaBeyondTheLargestImageHasNoPixels) {
  // Doubled by the scale below, this width would be 2,400,000,000, more than an int holds.
  const HWND top = Make(WS_POPUP, 0, 0, 1'200'000'000, 20);
  headless.SetScale(2);
  EXPECT_NE(cairo_surface_status(headless.Surface(top)), CAIRO_STATUS_SUCCESS);
  // 20000 * 2 = 40000 device pixels, still above the 32767 that cairo allows an image in each
  // direction.
  MoveWindow(top, 0, 0, 20000, 20, FALSE);
  EXPECT_NE(cairo_surface_status(headless.Surface(top)), CAIRO_STATUS_SUCCESS);
  MoveWindow(top, 0, 0, 30, 20, FALSE);
  ASSERT_EQ(cairo_surface_status(headless.Surface(top)), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(headless.Surface(top)), 60);
  // Goes back to a size that does not fit, so that the change of scale alone has to bring the
  // surface back: at scale 1 the 20000 pixels are within the limit.
  MoveWindow(top, 0, 0, 20000, 20, FALSE);
  headless.SetScale(1);
  ASSERT_EQ(cairo_surface_status(headless.Surface(top)), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(headless.Surface(top)), 20000);
}

// A program that installs no back end learns why at its first window, in a process of its own.
TEST(WindowDeathTest, AWindowWithoutABackEndEndsTheProgramSayingWhy) {
  // This style starts the test program anew for the death test instead of only forking, so the
  // child does not inherit the headless back end that earlier tests installed.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      CreateWindowEx(0, WC_STATIC, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      "No window-system back end is installed");
}

}  // namespace
