/*
 * Checks how window messages reach C++ handlers through message maps, and how a CWnd object and
 * its window follow each other's lifetime. CTestWnd and CDerivedWnd write each handled message to
 * a log, and the tests compare that log with the exact order expected. Windows are created as
 * children of the fixture's host; Pump delivers pending work such as painting, and RunFor moves a
 * manual clock so that timers fire without real waiting. After each test the host is destroyed and
 * no timer may be left on the back end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/win/headless/headless_backend.h"

using namespace win;

namespace {

constexpr UINT_PTR kTimer = 1253;

// A window that logs the messages its handlers see and paints itself blue.
class CTestWnd : public CWnd {
  // Declares the run-time class record that GetRuntimeClass returns and IsKindOf searches;
  // IMPLEMENT_DYNAMIC below defines it.
  DECLARE_DYNAMIC(CTestWnd)
 public:
  std::vector<std::string> log;
  // What OnCreate returns; -1 makes the creation of the window fail.
  int createResult = 0;

 protected:
  int OnCreate(LPCREATESTRUCT createStruct) {
    log.push_back("create");
    if (CWnd::OnCreate(createStruct) == -1) return -1;
    // Started before the result is returned, so a creation that fails through createResult already
    // has a running timer to clean up.
    SetTimer(kTimer, 25, nullptr);
    return createResult;
  }
  void OnTimer(UINT_PTR id) {
    log.push_back("timer " + std::to_string(id));
    CWnd::OnTimer(id);
  }
  BOOL OnEraseBkgnd(CDC*) {
    log.push_back("erase");
    // TRUE reports the background as done, so no default fill takes place.
    return TRUE;
  }
  void OnPaint() {
    // Its constructor begins the paint and its destructor ends it, which marks the window as up to
    // date. Without it the window would stay invalid and be asked to paint again.
    CPaintDC dc(this);
    cairo_set_source_rgb(dc.GetSafeHdc()->cairo, 0, 0, 1);
    cairo_paint(dc.GetSafeHdc()->cairo);
    log.push_back("paint");
  }
  void OnDestroy() {
    CWnd::OnDestroy();
    // The handle is still valid while WM_DESTROY is handled, so the timer can be stopped here.
    KillTimer(kTimer);
    log.push_back("destroy");
  }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(CTestWnd, CWnd)
BEGIN_MESSAGE_MAP(CTestWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// Handles WM_TIMER itself and leaves every other message to the base class's map.
class CDerivedWnd : public CTestWnd {
  DECLARE_DYNAMIC(CDerivedWnd)
 protected:
  // Not virtual: the message map picks it. The window's own timer stops here, while any other id
  // also goes to the base handler, so id 7 logs "derived timer 7" and then "timer 7".
  void OnTimer(UINT_PTR id) {
    log.push_back("derived timer " + std::to_string(id));
    if (id != kTimer) CTestWnd::OnTimer(id);
  }
  DECLARE_MESSAGE_MAP()
};

// The second argument links the record, and in the map below the search, to the direct base.
// Naming CWnd there would skip CTestWnd's handlers.
IMPLEMENT_DYNAMIC(CDerivedWnd, CTestWnd)
BEGIN_MESSAGE_MAP(CDerivedWnd, CTestWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

class MessageMapTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE,
                              RECT{0, 0, 300, 200}, nullptr, 0));
  }
  void TearDown() override {
    host.DestroyWindow();
    // Counts the timers of all windows, so one that a test leaves behind fails that test.
    EXPECT_EQ(headless.ScheduledTimers(), 0u);
  }
  // The rectangle is 100 by 40 pixels, which makes (99, 39) the last pixel inside the window.
  BOOL Create(CWnd& window) {
    return window.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), "",
                           0x56010000, RECT{10, 10, 110, 50}, &host, 10001);
  }

  win::headless::HeadlessBackend& headless = win::headless::Use();
  win::ManualClock clock;
  CWnd host;
};

TEST_F(MessageMapTest, RunTimeClassRecords) {
  CDerivedWnd window;
  const CRuntimeClass* record = window.GetRuntimeClass();
  EXPECT_STREQ(record->m_lpszClassName, "CDerivedWnd");
  // 0xFFFF is MFC's mark for a class without serialisation. DECLARE_DYNAMIC also gives no way to
  // create objects by class, hence the null function below.
  EXPECT_EQ(record->m_wSchema, 0xFFFFu);
  EXPECT_EQ(record->m_pfnCreateObject, nullptr);
  EXPECT_EQ(record->m_pBaseClass, RUNTIME_CLASS(CTestWnd));
  EXPECT_TRUE(window.IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_TRUE(window.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(window.IsKindOf(RUNTIME_CLASS(CDialog)));
  EXPECT_EQ(RUNTIME_CLASS(CWinAppEx)->m_pBaseClass, RUNTIME_CLASS(CWinApp));
  EXPECT_EQ(RUNTIME_CLASS(CSliderCtrl)->m_pBaseClass, RUNTIME_CLASS(CWnd));
}

TEST_F(MessageMapTest, HandlersChainToTheBaseClassMap) {
  CDerivedWnd window;
  ASSERT_TRUE(Create(window));
  EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);
  EXPECT_EQ(window.GetParent(), &host);
  // Painting waits for this call; creation alone has logged just "create".
  headless.Pump();
  // The timer's period is 25 ms, so 50 ms on the clock give two ticks.
  headless.RunFor(clock, 50);
  // Sent straight to the window, so no timer with id 7 needs to exist.
  window.SendMessage(WM_TIMER, 7);
  // Creation, erase and paint come from the base class's map; the timer from the derived one.
  EXPECT_EQ(window.log,
            (std::vector<std::string>{"create", "erase", "paint", "derived timer 1253",
                                      "derived timer 1253", "derived timer 7", "timer 7"}));
  // Opaque blue in the far corner shows that the paint covered the whole client area.
  EXPECT_EQ(headless.Pixel(window.m_hWnd, 99, 39), 0xFF0000FFu);
  // A message that no map lists goes to default processing.
  EXPECT_EQ(window.SendMessage(WM_USER + 99, 1, 2), 0);
}

TEST_F(MessageMapTest, SeveralInvalidationsOnePaint) {
  CTestWnd window;
  ASSERT_TRUE(Create(window));
  headless.Pump();
  window.log.clear();
  window.Invalidate();
  const RECT part{1, 1, 5, 5};
  // FALSE does not take back the erase that the first Invalidate asked for, so "erase" is still
  // expected once.
  window.InvalidateRect(&part, FALSE);
  window.Invalidate(FALSE);
  headless.Pump();
  // Adds nothing to the log, because the first paint left the window valid.
  headless.Pump();
  EXPECT_EQ(window.log, (std::vector<std::string>{"erase", "paint"}));
}

TEST_F(MessageMapTest, DestroyingTheWindowEndsItsTimerAndFreesTheObject) {
  CTestWnd window;
  ASSERT_TRUE(Create(window));
  // Kept apart because m_hWnd is null once the window is destroyed.
  const HWND handle = window.m_hWnd;
  EXPECT_EQ(headless.ScheduledTimers(handle), 1u);
  EXPECT_TRUE(window.DestroyWindow());
  EXPECT_EQ(window.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
  EXPECT_EQ(headless.ScheduledTimers(handle), 0u);
  window.log.clear();
  // Long enough for four ticks of the 25 ms timer, had it survived.
  headless.RunFor(clock, 100);
  EXPECT_TRUE(window.log.empty());
}

TEST_F(MessageMapTest, FailedCreationLeavesNoWindowNoTimer) {
  CTestWnd window;
  window.createResult = -1;
  EXPECT_FALSE(Create(window));
  EXPECT_EQ(window.m_hWnd, nullptr);
  // "destroy" shows that the object still receives messages while the failed window is taken down,
  // which lets OnDestroy stop the timer.
  EXPECT_EQ(window.log, (std::vector<std::string>{"create", "destroy"}));
  EXPECT_EQ(headless.ScheduledTimers(), 0u);
}

TEST_F(MessageMapTest, DestroyingTheObjectDestroysItsWindow) {
  HWND handle = nullptr;
  {
    // Nothing destroys the window explicitly. When the base class destructor runs, the CTestWnd
    // part with its log is already gone.
    CTestWnd window;
    ASSERT_TRUE(Create(window));
    handle = window.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(headless.ScheduledTimers(), 0u);
}

// A rectangle wider than int can measure still makes a window, of the largest size.
TEST_F(MessageMapTest, CreationFromARectangleBeyondTheRangeOfInt) {
  // The width is INT_MAX - (-10), ten more than an int can hold, so a plain subtraction would
  // overflow.
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD,
                              RECT{-10, -10, INT_MAX, INT_MAX}, &host, 10002));
  RECT client{};
  window.GetClientRect(&client);
  EXPECT_EQ(std::vector<LONG>({client.right, client.bottom}),
            std::vector<LONG>({win::kMaxWindowSize, win::kMaxWindowSize}));
}

TEST_F(MessageMapTest, TemporaryObjectsForWindowsWithoutOne) {
  // Created without a CWnd object. For a child window the menu argument carries the control id,
  // here 1000.
  const HWND plain = CreateWindowEx(0, "Static", "plain", WS_CHILD, 0, 0, 5, 5, host.m_hWnd,
                                    reinterpret_cast<HMENU>(1000), nullptr, nullptr);
  // Makes a wrapper on demand. It is missing from the permanent map, but FromHandle finds the same
  // one again.
  CWnd* temporary = host.GetDlgItem(1000);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->m_hWnd, plain);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(CWnd::FromHandle(plain), temporary);
  RECT rect{};
  temporary->GetWindowRect(&rect);
  host.ScreenToClient(&rect);
  EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}),
            std::vector<LONG>({0, 0, 5, 5}));
  // From here on temporary must not be used; looking up the dead handle gives null instead of the
  // old wrapper.
  DestroyWindow(plain);
  EXPECT_EQ(CWnd::FromHandle(plain), nullptr);
  EXPECT_EQ(host.GetDlgItem(1000), nullptr);
}

TEST(WinApp, TheFirstApplicationObjectIsTheOne) {
  // Holds as long as no earlier test leaves an application object alive.
  EXPECT_EQ(AfxGetApp(), nullptr);
  {
    // Locals are destroyed in reverse order, so second goes first and app is the last one to
    // leave.
    CWinAppEx app(TRUE);
    CWinApp second;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_TRUE(app.IsKindOf(RUNTIME_CLASS(CWinApp)));
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
}

}  // namespace
