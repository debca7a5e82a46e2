/*
 * Checks that a smoothing scope sets a mode on construction and restores the earlier one on
 * destruction, also when nested, and that failures end up in the context's status.
 */
#include "gauge/smoothing_scope.h"

#include <gtest/gtest.h>

#include "tests/support/canvas.h"
#include "tests/support/gdiplus_session.h"

namespace {

using namespace Gdiplus;
using namespace GaugeV3;
using tgc_test::Canvas;

class SmoothingScopeTest : public ::testing::Test {
 protected:
  tgc_test::GdiplusSession session_;
};

TEST_F(SmoothingScopeTest, NestedScopesEachSetTheirModeAndGiveBackTheOneBefore) {
  Canvas canvas(4, 4);
  ASSERT_EQ(GdipSetSmoothingMode(canvas.graphics(), SmoothingModeAntiAlias), Ok);
  auto mode = [&canvas] {
    // Starts as invalid, so a failed read cannot pass for one of the expected modes.
    SmoothingMode current = SmoothingModeInvalid;
    EXPECT_EQ(GdipGetSmoothingMode(canvas.graphics(), &current), Ok);
    return current;
  };
  {
    const SmoothingScope outer(*canvas.context(), SmoothingModeNone);
    EXPECT_EQ(mode(), SmoothingModeNone);
    {
      const SmoothingScope inner(*canvas.context(), SmoothingModeAntiAlias8x8);
      EXPECT_EQ(mode(), SmoothingModeAntiAlias8x8);
    }
    EXPECT_EQ(mode(), SmoothingModeNone);
  }
  EXPECT_EQ(mode(), SmoothingModeAntiAlias);
  EXPECT_EQ(canvas.context()->GetLastStatus(), Ok);
}

TEST_F(SmoothingScopeTest, AContextWithoutAHandleRecordsTheFailures) {
  // Default constructed and never given a handle; the scope below has already ended when the
  // status is read.
  Graphics failed;
  { const SmoothingScope scope(failed, SmoothingModeAntiAlias); }
  EXPECT_EQ(failed.GetLastStatus(), InvalidParameter);
}

}  // namespace
