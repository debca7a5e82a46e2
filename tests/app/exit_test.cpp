// The program's end: after InitInstance and the static destruction of the process, the
// graphics functions are shut down, and were so only after the dialog and its counters had
// gone; and InitGDIPlus's counting, which makes that shut-down the only one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "app/init_gdiplus.h"
#include "app/tamsel_gauge_counter.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/headless/headless_backend.h"

namespace {

// Constructed before, and so destroyed after, every static object of ordinary priority, the
// application object among them. Armed only in the process whose end it checks.
struct ExitCheck {
  bool armed = false;
  ~ExitCheck() {
    if (!armed) return;
    bool objectsGone = true;
    for (long count : Gdiplus::Testing::LiveObjectCounts()) objectsGone = objectsGone && count == 0;
    Gdiplus::GpPath* path = nullptr;
    const bool shutDown = Gdiplus::GdipCreatePath(Gdiplus::FillModeAlternate, &path) ==
                          Gdiplus::GdiplusNotInitialized;
    // A drawing object deleted after the shut-down would have failed and stayed counted.
    if (!objectsGone) _exit(3);
    if (!shutDown) _exit(4);
  }
};
__attribute__((init_priority(101))) ExitCheck exitCheck;

TEST(AppExitDeathTest, GraphicsShutDownOnceAfterTheDialogIsGone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        win::headless::HeadlessBackend& headless = win::headless::Use();
        bool countersDrew = false;
        headless.SetModalDriver([&](HWND dialog) {
          countersDrew = Gdiplus::Testing::LiveObjects(Gdiplus::Testing::ObjectKind::Bitmap) > 0;
          win::events::KeyPressed(dialog, VK_ESCAPE, false);
        });
        const BOOL result = theApp.InitInstance();
        headless.SetModalDriver(nullptr);
        if (result != FALSE || !countersDrew || !initGdiPlus.started) _exit(2);
        exitCheck.armed = true;
        std::exit(theApp.ExitInstance());
      },
      testing::ExitedWithCode(0), "");
}

TEST(InitGDIPlusTest, StopWithoutStartShutsNothingDown) {
  InitGDIPlus gdiPlus;
  gdiPlus.Stop();
  EXPECT_EQ(gdiPlus.refCount, -1);
  EXPECT_FALSE(gdiPlus.started);
}

TEST(InitGDIPlusTest, StartsOnceAndShutsDownAtTheLastStop) {
  InitGDIPlus gdiPlus;
  gdiPlus.Start();
  const ULONG_PTR token = gdiPlus.token;
  EXPECT_TRUE(gdiPlus.started);
  gdiPlus.Start();
  EXPECT_EQ(gdiPlus.token, token) << "a second Start must not start again";
  EXPECT_EQ(gdiPlus.refCount, 2);
  gdiPlus.Stop();
  EXPECT_TRUE(gdiPlus.started);
  EXPECT_EQ(gdiPlus.refCount, 1);
  gdiPlus.Stop();
  EXPECT_FALSE(gdiPlus.started);
  EXPECT_EQ(gdiPlus.refCount, 0);
}

}  // namespace
