// What a window tells assistive technologies: kept with the window until it goes, refused for
// stale handles, and announcements handed to the back end as they are made.
#include "platform/win/accessibility.h"

#include <gtest/gtest.h>

#include "platform/win/common_controls.h"
#include "platform/win/headless/headless_backend.h"
#include "platform/win/window.h"

using namespace win;

namespace {

class AccessibilityTest : public testing::Test {
 protected:
  // The label and the control are children of top. Visibility plays no part in these tests, so no
  // window is shown.
  void SetUp() override {
    top = CreateWindowEx(0, WC_STATIC, "top", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                         nullptr);
    label = CreateWindowEx(0, WC_STATIC, "Speed", WS_CHILD, 0, 0, 40, 10, top, nullptr, nullptr,
                           nullptr);
    control = CreateWindowEx(0, TRACKBAR_CLASS, "", WS_CHILD, 0, 20, 80, 10, top, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(control, nullptr);
  }
  // Takes the remaining children along, and also works after a test has destroyed control itself.
  void TearDown() override { DestroyWindow(top); }

  win::headless::HeadlessBackend& headless = win::headless::Use();
  HWND top = nullptr;
  HWND label = nullptr;
  HWND control = nullptr;
};

TEST_F(AccessibilityTest, WhatIsSetIsKeptUntilTheWindowGoes) {
  // A window that was told nothing answers with defaults: the Default role, no value and no label.
  EXPECT_EQ(win::GetAccessibleRole(control), win::AccessibleRole::Default);
  EXPECT_EQ(win::GetAccessibleValue(control), std::nullopt);
  EXPECT_EQ(win::GetAccessibleLabel(control), nullptr);

  const win::AccessibleValue value{"3.00", 3.0, 0.2, 3.0};
  EXPECT_TRUE(win::SetAccessibleRole(control, win::AccessibleRole::Status));
  EXPECT_TRUE(win::SetAccessibleValue(control, value));
  EXPECT_TRUE(win::SetAccessibleLabel(control, label));
  EXPECT_EQ(win::GetAccessibleRole(control), win::AccessibleRole::Status);
  // Compares the whole value, its text as well as its numbers.
  EXPECT_EQ(win::GetAccessibleValue(control), value);
  EXPECT_EQ(win::GetAccessibleLabel(control), label);
  EXPECT_EQ(win::GetAccessibleValue(label), std::nullopt);  // only the window it was set for

  // The old handle is used on purpose below: the getters answer as they do for a window that was
  // never given anything.
  DestroyWindow(control);
  EXPECT_EQ(win::GetAccessibleRole(control), win::AccessibleRole::Default);
  EXPECT_EQ(win::GetAccessibleValue(control), std::nullopt);
  EXPECT_EQ(win::GetAccessibleLabel(control), nullptr);
}

TEST_F(AccessibilityTest, StaleWindowsAreRefused) {
  DestroyWindow(control);
  EXPECT_FALSE(win::SetAccessibleRole(control, win::AccessibleRole::Status));
  EXPECT_FALSE(win::SetAccessibleValue(control, {"1", 1.0, 0.0, 1.0}));
  // The label window is still alive, so the refusal is due to the stale window in the first
  // argument.
  EXPECT_FALSE(win::SetAccessibleLabel(control, label));
  // The list may already hold earlier announcements, so the test compares with the count before
  // the call, not with zero.
  const std::size_t before = headless.Announcements().size();
  EXPECT_FALSE(win::AnnounceAccessibly(control, "gone"));
  EXPECT_EQ(headless.Announcements().size(), before);
}

TEST_F(AccessibilityTest, AnnouncementsReachTheBackEndInOrderAndEmptyOnesDoNot) {
  const std::size_t before = headless.Announcements().size();
  EXPECT_TRUE(win::AnnounceAccessibly(control, "12356.9"));
  // Refused and not recorded. Three calls therefore add two entries, and the next text lands at
  // before + 1.
  EXPECT_FALSE(win::AnnounceAccessibly(label, ""));
  EXPECT_TRUE(win::AnnounceAccessibly(label, "0.2"));
  // An ASSERT, because the lines below index into the list and must not run past its end.
  ASSERT_EQ(headless.Announcements().size(), before + 2);
  EXPECT_EQ(headless.Announcements()[before].window, control);
  EXPECT_EQ(headless.Announcements()[before].text, "12356.9");
  EXPECT_EQ(headless.Announcements()[before + 1].window, label);
  EXPECT_EQ(headless.Announcements()[before + 1].text, "0.2");
}

}  // namespace
