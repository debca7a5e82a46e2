#include "counter/gauge_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "counter/face_layout.h"
#include "counter/wheel_animation.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/mfc/afxwin.h"
#include "platform/win/accessibility.h"
#include "platform/win/headless/headless_backend.h"
#include "tests/counter/face_image.h"
#include "tests/support/gdiplus_session.h"

using namespace win;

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

// Every wheel stands on the digit that the counter's value gives it.
bool ShowsItsValue(const CounterState& state) {
  const std::vector<std::int32_t> targets = ComputeTargets(state);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (std::abs(state.wheels[i]->position - targets[i]) >= kArrivalTolerance) return false;
  }
  return true;
}

constexpr int kWidth = 324;
constexpr int kHeight = 52;
// How far a channel may differ where antialiasing meets pixels of another size.
constexpr int kAntialiasingTolerance = 4;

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
    headless.SetScale(1);
    win::headless::HeadlessBackend::SetClientAreaAnimation(true);
  }

  // Creates the counter as a host does, at (10, 10) in the host.
  void Create(std::int32_t style, double value, int width = kWidth, int height = kHeight) {
    counter->state.style = style;
    counter->state.value = value;
    ASSERT_TRUE(counter->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), "",
                                  0x56010000, RECT{10, 10, 10 + width, 10 + height}, &host, 10001));
  }

  // Makes `face` a new state of the counter's style with its wheels where the counter's stand.
  void ShowAsTheCounter(CounterState& face) const {
    face.style = counter->state.style;
    face.BuildWheels();
    for (std::size_t i = 0; i < face.wheels.size(); ++i) {
      face.wheels[i]->position = counter->state.wheels[i]->position;
    }
  }

  // How many of the window's device pixels differ from the face painted at the wheels'
  // positions at `scale`.
  int PixelsDifferingFromTheFace(int width = kWidth, int height = kHeight, int scale = 1) {
    CounterState face;
    ShowAsTheCounter(face);
    counter_test::FaceImage image(width, height, scale);
    image.Draw(face);
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        differing += headless.Pixel(counter->m_hWnd, x, y) != image.Pixel(x, y) ? 1 : 0;
      }
    }
    return differing;
  }

  tgc_test::GdiplusSession session;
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

TEST_F(GaugeCounterTest, WithTheDesktopsAnimationsOffEachValueIsOnePaintOfTheTarget) {
  win::headless::HeadlessBackend::SetClientAreaAnimation(false);
  Create(1, 12356.89);
  headless.Pump();
  // Each new value shows whole at the next due step: one render, one paint.
  const double values[] = {12356.89, 0.0, 999999.99};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(values[i]);
    counter->state.value = values[i];
    headless.RunFor(clock, 2000);
    EXPECT_EQ(counter->paints, 2 + i);
    EXPECT_EQ(PixelsDifferingFromTheFace(), 0);
    for (const auto& wheel : counter->state.wheels) EXPECT_EQ(wheel->position, wheel->target);
  }
  // Switched back on while it runs, the next value rolls again.
  win::headless::HeadlessBackend::SetClientAreaAnimation(true);
  counter->state.value = 0.0;
  headless.RunFor(clock, 75);
  EXPECT_NEAR(counter->state.wheels[5]->position, 9.2, 1e-9);
}

TEST_F(GaugeCounterTest, TellsAssistiveTechnologiesWhatItRollsToAtTheTickAfterAChange) {
  Create(0, 12356.89);
  EXPECT_EQ(win::GetAccessibleRole(counter->m_hWnd), win::AccessibleRole::Status);
  const auto value = [this](const char* text, double number) {
    EXPECT_EQ(win::GetAccessibleValue(counter->m_hWnd),
              (win::AccessibleValue{text, number, 0.0, 99999.9}));
  };
  value("12356.9", 12356.9);
  counter->state.value = 7.0;
  value("12356.9", 12356.9);
  headless.RunFor(clock, 25);
  value("7.0", 7.0);
  counter->state.value = std::numeric_limits<double>::quiet_NaN();
  headless.RunFor(clock, 25);
  value("0.0", 0.0);
}

TEST_F(GaugeCounterTest, AnnouncesEachNewNumberOnceWhenItsWheelsComeToRest) {
  Create(0, 12356.89);
  const std::size_t start = headless.Announcements().size();
  const auto announced = [&] {
    std::vector<std::string> texts;
    for (std::size_t i = start; i < headless.Announcements().size(); ++i) {
      if (headless.Announcements()[i].window == counter->m_hWnd) {
        texts.push_back(headless.Announcements()[i].text);
      }
    }
    return texts;
  };
  // The number it was made with is its first content, not news.
  headless.RunFor(clock, 4000);
  EXPECT_EQ(announced(), std::vector<std::string>{});

  // Tick by tick: nothing while a wheel still has to move, the number at the step that puts
  // the last wheel on it.
  counter->state.value = 12357.7;
  for (int tick = 1; tick <= 200; ++tick) {
    headless.RunFor(clock, 25);
    ASSERT_EQ(announced().size(), ShowsItsValue(counter->state) ? 1u : 0u) << "tick " << tick;
  }
  EXPECT_EQ(announced(), std::vector<std::string>{"12357.7"});

  // A value changed during a roll is announced once, when its number is reached; a value that
  // shows the same number is not news; each new number is.
  counter->state.value = 0.0;
  headless.RunFor(clock, 300);
  counter->state.value = 8.0;
  headless.RunFor(clock, 4000);
  counter->state.value = 8.04;
  headless.RunFor(clock, 4000);
  counter->state.value = 9.0;
  headless.RunFor(clock, 4000);
  EXPECT_EQ(announced(), (std::vector<std::string>{"12357.7", "8.0", "9.0"}));
}

TEST_F(GaugeCounterTest, WithTheDesktopsAnimationsOffANewNumberIsAnnouncedAtOnce) {
  win::headless::HeadlessBackend::SetClientAreaAnimation(false);
  Create(1, 0.0);
  headless.RunFor(clock, 1000);
  const std::size_t start = headless.Announcements().size();
  counter->state.value = 12356.89;
  // The number is announced at the tick whose step places the wheels on it.
  for (int tick = 1; tick <= 40; ++tick) {
    headless.RunFor(clock, 25);
    ASSERT_EQ(headless.Announcements().size(), start + (ShowsItsValue(counter->state) ? 1 : 0))
        << "tick " << tick;
  }
  EXPECT_EQ(headless.Announcements().back().window, counter->m_hWnd);
  EXPECT_EQ(headless.Announcements().back().text, "2356.89");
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

// On a screen of scale 2 the back buffer holds the face at the screen's resolution: the
// window's device pixels are those of the face painted at scale 1 at twice the size, not an
// enlarged copy. The face rounds only the font's height and the wheel strips' sizes to whole
// pixels, and at 307 x 50 they round alike at that size and at twice it, so the two agree but
// for antialiasing and the gap lines, whose pen is two pixels wide at any size of the face.
TEST_F(GaugeCounterTest, AtScaleTwoTheFaceIsPaintedAtTheScreensResolution) {
  constexpr int kW = 307, kH = 50;
  struct Case {
    std::int32_t style;
    double value;
  };
  const Case cases[] = {{0, 12356.89}, {1, 9870.54}, {2, 4021.7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    headless.SetScale(2);
    counter = std::make_unique<CCountingCounter>();
    Create(c.style, c.value, kW, kH);
    headless.RunFor(clock, 3 * 25 * 50);
    cairo_surface_t* shown = headless.Surface(counter->m_hWnd);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(shown), 2 * kW);
    EXPECT_EQ(cairo_image_surface_get_height(shown), 2 * kH);
    std::vector<std::uint32_t> shownPixels;
    for (int y = 0; y < 2 * kH; ++y) {
      for (int x = 0; x < 2 * kW; ++x) shownPixels.push_back(headless.Pixel(counter->m_hWnd, x, y));
    }

    // The reference is painted for a screen of scale 1, its wheel strips included.
    CounterState face;
    ShowAsTheCounter(face);
    headless.SetScale(1);
    counter_test::FaceImage twice(2 * kW, 2 * kH);
    twice.Draw(face);
    const FaceLayout layout = ComputeFaceLayout(Gdiplus::RectF(0, 0, 2 * kW, 2 * kH), face);
    auto onGapLine = [&](int x) {
      return std::any_of(layout.gaps.begin(), layout.gaps.end(),
                         [x](const Gdiplus::RectF& gap) { return std::abs(x - gap.X) < 3.0f; });
    };
    int differing = 0, compared = 0;
    for (int y = 0; y < 2 * kH; ++y) {
      for (int x = 0; x < 2 * kW; ++x) {
        if (onGapLine(x)) continue;
        ++compared;
        const std::uint32_t a = shownPixels[y * 2 * kW + x], b = twice.Pixel(x, y);
        for (int shift = 0; shift < 32; shift += 8) {
          if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                       static_cast<int>((b >> shift) & 0xFF)) > kAntialiasingTolerance) {
            ++differing;
            break;
          }
        }
      }
    }
    EXPECT_GT(compared, 2 * kW * 2 * kH * 9 / 10);
    EXPECT_EQ(differing, 0);
    ASSERT_TRUE(counter->DestroyWindow());
  }
}

// Moved to a screen of another scale, a counter at rest paints its face again once, at the new
// resolution, and then rests again; a scale that does not change is no change.
TEST_F(GaugeCounterTest, AScaleChangeRendersACounterAtRestOnce) {
  Create(2, 12356.89);
  headless.RunFor(clock, 3 * 25 * 50);
  for (int scale : {2, 3, 3, 1}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    const bool changes = scale != headless.Scale();
    const int paints = counter->paints;
    headless.SetScale(scale);
    headless.RunFor(clock, 1000);
    EXPECT_EQ(counter->paints, paints + (changes ? 1 : 0));
    EXPECT_EQ(PixelsDifferingFromTheFace(kWidth, kHeight, scale), 0);
  }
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

// A face beyond the largest the counter paints (kMaxFaceDevicePixels, kMaxFaceDeviceSide, in
// device pixels) makes no back buffer however often the wheels move: the window shows nothing
// and says so on stderr once. Back within the bound, it paints again at the next moving step.
TEST_F(GaugeCounterTest, AFaceBeyondTheLargestItPaintsMakesNoBackBuffer) {
  struct Case {
    int width;
    int height;
    int scale;
    bool painted;
  };
  const Case cases[] = {
      {7680, 4320, 1, true},  // at the bound
      {7680, 4321, 1, false},
      {kMaxWindowSize, kMaxWindowSize, 1, false},  // the largest window
      {3840, 2161, 2, false},
      {20000, 10, 2, false},  // few pixels, but a side beyond the largest bitmap's
  };
  auto refusals = [](const std::string& said) {
    int count = 0;
    for (auto at = said.find("CGaugeCounter:"); at != std::string::npos;
         at = said.find("CGaugeCounter:", at + 1)) {
      ++count;
    }
    return count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at scale " << c.scale);
    headless.SetScale(c.scale);
    const long before = Gdiplus::Testing::LiveObjects(Gdiplus::Testing::ObjectKind::Bitmap);
    counter = std::make_unique<CCountingCounter>();
    testing::internal::CaptureStderr();
    Create(0, 12356.89, c.width, c.height);
    headless.RunFor(clock, 3 * 25 * 4);  // four moving steps
    EXPECT_EQ(refusals(testing::internal::GetCapturedStderr()), c.painted ? 0 : 1);
    EXPECT_EQ(Gdiplus::Testing::LiveObjects(Gdiplus::Testing::ObjectKind::Bitmap),
              before + (c.painted ? 1 : 0));
    if (!c.painted) {
      EXPECT_EQ(headless.Pixel(counter->m_hWnd, kWidth / 2, kHeight / 2), 0u);
      ASSERT_TRUE(MoveWindow(counter->m_hWnd, 10, 10, kWidth, kHeight, TRUE));
      headless.RunFor(clock, 75);
      EXPECT_EQ(PixelsDifferingFromTheFace(kWidth, kHeight, c.scale), 0);
    }
    counter.reset();
    EXPECT_EQ(Gdiplus::Testing::LiveObjects(Gdiplus::Testing::ObjectKind::Bitmap), before);
  }
}

}  // namespace
