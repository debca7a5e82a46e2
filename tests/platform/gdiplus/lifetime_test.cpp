#include <gtest/gtest.h>

#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/desktop.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;

// One call of each family, with arguments that would succeed once started.
Status CallsThatNeedStartUp(int which) {
  GpPath* path = nullptr;
  GpSolidFill* brush = nullptr;
  GpGraphics* graphics = nullptr;
  GpPen* pen = nullptr;
  switch (which) {
    case 0:
      return GdipCreatePath(FillModeAlternate, &path);
    case 1:
      return GdipCreateSolidFill(0xFF000000, &brush);
    case 2:
      return GdipCreateFromHWND(GetDesktopWindow(), &graphics);
    default:
      return GdipCreatePen1(0xFF000000, 1.0f, UnitWorld, &pen);
  }
}

TEST(GdiplusLifetime, CallsOutsideStartUpAndShutdownFail) {
  for (int which = 0; which < 4; ++which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(CallsThatNeedStartUp(which), GdiplusNotInitialized);
  }

  const GdiplusStartupInput input;
  ULONG_PTR first = 0, second = 0;
  ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
  ASSERT_EQ(GdiplusStartup(&second, &input, nullptr), Ok);
  EXPECT_NE(first, second);
  GdiplusShutdown(first);
  GdiplusShutdown(first);  // a token already used shuts nothing down
  GpPath* path = nullptr;
  EXPECT_EQ(GdipCreatePath(FillModeWinding, &path), Ok);
  EXPECT_EQ(GdipDeletePath(path), Ok);
  GdiplusShutdown(second);
  for (int which = 0; which < 4; ++which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(CallsThatNeedStartUp(which), GdiplusNotInitialized);
  }
}

// What each shutdown wrote to stderr.
std::string ShutdownReport(ULONG_PTR token) {
  testing::internal::CaptureStderr();
  GdiplusShutdown(token);
  return testing::internal::GetCapturedStderr();
}

TEST(GdiplusLifetime, LastShutdownReportsLiveObjectsByKind) {
  for (long count : Testing::LiveObjectCounts()) ASSERT_EQ(count, 0) << "left by another test";
  const GdiplusStartupInput input;
  ULONG_PTR first = 0, second = 0;

  ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  ASSERT_EQ(GdipDeletePath(path), Ok);
  EXPECT_EQ(ShutdownReport(first), "") << "a clean shutdown is silent";

  ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
  ASSERT_EQ(GdiplusStartup(&second, &input, nullptr), Ok);
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Ok);
  void* block = GdipAlloc(16);
  EXPECT_EQ(ShutdownReport(first), "") << "objects may outlive a shutdown that is not the last";
  EXPECT_EQ(ShutdownReport(second),
            "GdiplusShutdown: 3 objects still alive: Path 1, Brush 1, AllocBlock 1\n");

  // Deleted in a later start-up, they leave that one's shutdown clean again.
  ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
  EXPECT_EQ(GdipDeletePath(path), Ok);
  EXPECT_EQ(GdipDeleteBrush(brush), Ok);
  GdipFree(block);
  EXPECT_EQ(ShutdownReport(first), "");
}

TEST(GdiplusLifetime, BadStartUpArguments) {
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
  EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
  input.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
  GpPath* path = nullptr;
  EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), GdiplusNotInitialized);
}

TEST(GdiplusAlloc, FailureSwitchAndWrappers) {
  tgc_test::GdiplusSession session;
  const auto before = Testing::LiveObjectCounts();
  {
    Testing::ScopedAllocFailure failing(1);
    GraphicsPath* first = new GraphicsPath;
    ASSERT_NE(first, nullptr);
    // No constructor runs into the null block, and nothing is counted for it.
    EXPECT_EQ(new GraphicsPath, nullptr);
    EXPECT_EQ(Testing::LiveObjects(Testing::ObjectKind::AllocBlock),
              before[static_cast<int>(Testing::ObjectKind::AllocBlock)] + 1);
    EXPECT_EQ(first->SetStatus(GdipCreatePath(FillModeAlternate, &first->handle)), Ok);
    delete first;  // deletes the path too
  }
  EXPECT_EQ(Testing::LiveObjectCounts(), before);
  GraphicsPath* path = new GraphicsPath;
  ASSERT_NE(path, nullptr);
  delete path;
}

TEST(GdiplusWrapper, KeepsTheLastStatusOtherThanOk) {
  tgc_test::GdiplusSession session;
  Graphics graphics;  // no handle: every call given it fails
  EXPECT_EQ(graphics.GetLastStatus(), Ok);
  EXPECT_EQ(graphics.SetStatus(GdipSetSmoothingMode(graphics.handle, SmoothingModeAntiAlias)),
            InvalidParameter);
  EXPECT_EQ(graphics.SetStatus(Ok), Ok);
  EXPECT_EQ(graphics.SetStatus(GdipCreateFromHWND(nullptr, &graphics.handle)), InvalidParameter);
  EXPECT_EQ(graphics.SetStatus(ValueOverflow), ValueOverflow);
  EXPECT_EQ(graphics.SetStatus(Ok), Ok);
  EXPECT_EQ(graphics.GetLastStatus(), ValueOverflow);
}

}  // namespace
