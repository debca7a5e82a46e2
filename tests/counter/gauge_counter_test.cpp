#include "counter/gauge_counter.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/mfc/afxwin.h"
#include "platform/win/headless/headless_backend.h"
#include "tests/counter/face_image.h"
#include "tests/platform/gdiplus/canvas.h"

namespace {

// A counter that counts its paints. Every render invalidates the window, so on the headless
// back end, pumped at every timer tick, each render is followed by exactly one paint.
class CCountingCounter : public CGaugeCounter {
  DECLARE_DYNAMIC(CCountingCounter)
 public:
  int paints = 0;

 protected:
  void OnPaint() {
    ++paints;
    CGaugeCounter::OnPaint();
  }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(CCountingCounter, CGaugeCounter)
BEGIN_MESSAGE_MAP(CCountingCounter, CGaugeCounter)
  ON_WM_PAINT()
END_MESSAGE_MAP()

constexpr int kWidth = 324;
constexpr int kHeight = 52;

class GaugeCounterTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE,
                              RECT{0, 0, 400, 200}, nullptr, 0));
    counter = std::make_unique<CCountingCounter>();
  }
  void TearDown() override {
    counter.reset();
    host.DestroyWindow();
  }

  // Creates the counter as a host does, at (10, 10) in the host.
  void Create(std::int32_t style, double value) {
    counter->state.style = style;
    counter->state.value = value;
    ASSERT_TRUE(counter->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), "",
                                  0x56010000, RECT{10, 10, 10 + kWidth, 10 + kHeight}, &host,
                                  10001));
  }

  // How many of the window's pixels differ from the face painted at the wheels' positions.
  int PixelsDifferingFromTheFace(int width = kWidth, int height = kHeight) {
    CounterState face;
    face.style = counter->state.style;
    face.BuildWheels();
    for (std::size_t i = 0; i < face.wheels.size(); ++i) {
      face.wheels[i]->position = counter->state.wheels[i]->position;
    }
    counter_test::FaceImage image(width, height);
    image.Draw(face);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        differing += headless.Pixel(counter->m_hWnd, x, y) != image.Argb(x, y) ? 1 : 0;
      }
    }
    return differing;
  }

  gdiplus_test::GdiplusSession session;
  win::ManualClock clock{1'000'000'000};
  win::headless::HeadlessBackend& headless = win::headless::Use();
  CWnd host;
  std::unique_ptr<CCountingCounter> counter;
};

TEST_F(GaugeCounterTest, StartsAtZeroThenRollsOnItsTimerAndRests) {
  Create(0, 12356.89);
  EXPECT_EQ(counter->GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CGaugeCounter));
  EXPECT_STREQ(RUNTIME_CLASS(CGaugeCounter)->m_lpszClassName, "CGaugeCounter");
  EXPECT_EQ(headless.ScheduledTimers(counter->m_hWnd), 1u);
  headless.Pump();
  EXPECT_EQ(counter->paints, 1);
  EXPECT_EQ(PixelsDifferingFromTheFace(), 0);  // all zeros, whatever the value
  EXPECT_EQ(counter->state.wheels[5]->position, 0.0);

  // A step is due at every third 25 ms tick; the 9 is furthest, 45 steps of 0.2 away, and
  // every step that moves a wheel renders and paints once.
  headless.RunFor(clock, 3 * 25 * 45);
  EXPECT_EQ(counter->paints, 1 + 45);
  const double digits[] = {1, 2, 3, 5, 6, 9};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(counter->state.wheels[i]->position, digits[i], 1e-9);
  EXPECT_EQ(PixelsDifferingFromTheFace(), 0);

  // At rest: the timer still ticks and steps, but nothing is rendered or painted.
  const std::int64_t restingTick = counter->state.lastTick;
  headless.RunFor(clock, 2000);
  EXPECT_EQ(counter->paints, 46);
  EXPECT_GT(counter->state.lastTick, restingTick);

  // A new value sets it rolling again, forwards from where it stands.
  counter->state.value = 12356.99;
  headless.RunFor(clock, 75);
  EXPECT_EQ(counter->paints, 47);
  EXPECT_NEAR(counter->state.wheels[5]->position, 9.2, 1e-9);
}

TEST_F(GaugeCounterTest, OtherTimersChangeNothing) {
  Create(1, 42.0);
  headless.Pump();
  // A step is due by the clock, though the animation timer is not.
  counter->state.lastTick -= 100'000'000;
  const std::int64_t lastTick = counter->state.lastTick;
  for (UINT_PTR id : {UINT_PTR{1}, UINT_PTR{1252}, UINT_PTR{1254}}) {
    counter->SendMessage(WM_TIMER, id);
  }
  headless.Pump();
  EXPECT_EQ(counter->state.lastTick, lastTick);
  EXPECT_EQ(counter->state.wheels[4]->position, 0.0);
  EXPECT_EQ(counter->paints, 1);
}

TEST_F(GaugeCounterTest, ResizingRendersAgainOnlyAtTheNextMovingStep) {
  Create(2, 0.0);
  headless.RunFor(clock, 200);
  ASSERT_EQ(counter->paints, 1);

  ASSERT_TRUE(MoveWindow(counter->m_hWnd, 10, 10, kWidth + 40, kHeight + 20, TRUE));
  headless.RunFor(clock, 500);
  // The old face is copied at its old size, at (0, 0): the new strip at the right is not painted.
  EXPECT_EQ(PixelsDifferingFromTheFace(), 0);
  EXPECT_EQ(headless.Pixel(counter->m_hWnd, kWidth + 20, kHeight / 2) >> 24, 0u);

  counter->state.value = 1.0;
  headless.RunFor(clock, 75);
  EXPECT_EQ(PixelsDifferingFromTheFace(kWidth + 40, kHeight + 20), 0);
}

TEST_F(GaugeCounterTest, DestroyingStopsTheTimerAndReleasesEverything) {
  const auto before = Gdiplus::Testing::LiveObjectCounts();
  Create(0, 99.9);
  headless.RunFor(clock, 300);
  ASSERT_TRUE(counter->DestroyWindow());
  EXPECT_EQ(headless.ScheduledTimers(), 0u);
  const int paints = counter->paints;
  headless.RunFor(clock, 300);
  EXPECT_EQ(counter->paints, paints);
  counter.reset();
  EXPECT_EQ(Gdiplus::Testing::LiveObjectCounts(), before);
}

TEST_F(GaugeCounterTest, ABackBufferThatCannotBeMadePaintsNothing) {
  {
    Gdiplus::Testing::ScopedAllocFailure noMemory;
    Create(0, 5.0);
  }
  headless.Pump();
  EXPECT_EQ(counter->paints, 1);
  for (int x : {0, kWidth / 2, kWidth - 1}) {
    EXPECT_EQ(headless.Pixel(counter->m_hWnd, x, kHeight / 2), 0u);
  }
  // With memory back, the next moving step makes the buffer and paints the face.
  headless.RunFor(clock, 75);
  EXPECT_EQ(counter->paints, 2);
  EXPECT_EQ(PixelsDifferingFromTheFace(), 0);
}

}  // namespace
