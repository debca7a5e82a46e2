/*
 * Checks how the flat GDI+ calls behave around start-up and shutdown: what fails with no session
 * open, what a failed creation leaves in its out-pointer, what the last shutdown reports and what
 * nested start-ups share. The session is state of the whole process, and several tests begin by
 * expecting none, so a test must match its start-ups with shutdowns before it ends. Some call
 * GdiplusStartup and GdiplusShutdown directly to control the order; others hold a GdiplusSession
 * for a scope. Counts read through Testing show effects that no status code reveals. The closing
 * tests cover failing allocation and the status kept by the wrapper classes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_testing.h"
#include "platform/win/desktop.h"
#include "tests/support/canvas.h"
#include "tests/support/gdiplus_session.h"

using namespace win;

namespace {

using namespace Gdiplus;

// One call of each family, with arguments that would succeed once started.
Status CallsThatNeedStartUp(int which) {
  // The out-pointers are dropped on return, so a call that succeeded here would leave its object
  // alive. Use this only where failure is expected.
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
    // Takes 3, the last index the callers' loops reach, and would take any other number too.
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
  // Distinct tokens let the repeated shutdown below be told apart from the one that matches the
  // second start-up.
  EXPECT_NE(first, second);
  GdiplusShutdown(first);
  GdiplusShutdown(first);  // a token already used shuts nothing down
  GpPath* path = nullptr;
  // Two start-ups have now met two shutdown calls, yet creation still works: a bare count would
  // have reached zero, so the repeated token must have been ignored.
  EXPECT_EQ(GdipCreatePath(FillModeWinding, &path), Ok);
  EXPECT_EQ(GdipDeletePath(path), Ok);
  GdiplusShutdown(second);
  for (int which = 0; which < 4; ++which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(CallsThatNeedStartUp(which), GdiplusNotInitialized);
  }
}

// What a creation call left: its status, and whether its out-pointer was cleared.
struct Outcome {
  Status status;
  bool cleared;
};

// Runs `call` with an out-pointer that holds a value no call gives.
template <class Object, class Call>
std::function<Outcome()> FromPoisoned(Call call) {
  // Capturing `call` by value lets the returned function outlive this one and run repeatedly; each
  // run poisons a fresh pointer, so an earlier result cannot pass for clearing.
  return [call] {
    // The address is only compared, never dereferenced. A creation that returns early without
    // writing leaves 0x8 here, and `cleared` comes out false.
    Object* out = reinterpret_cast<Object*>(std::uintptr_t{0x8});
    const Status status = call(&out);
    return Outcome{status, out == nullptr};
  };
}

TEST(GdiplusLifetime, FailedCreationsClearTheirOutPointer) {
  struct Case {
    const char* name;
    // Hiding the object type behind one signature lets creations of different kinds share a table.
    std::function<Outcome()> call;
    bool failsOnceStarted;  // its arguments are bad; otherwise only start-up can fail it
  };
  // The font case captures this by reference, so it has to be declared before the table and live
  // as long.
  LOGFONTW logfont{};
  const Case cases[] = {
      {"CreateFromHDC",
       FromPoisoned<GpGraphics>([](auto out) { return GdipCreateFromHDC(nullptr, out); }), true},
      {"CreateFromHWND",
       FromPoisoned<GpGraphics>([](auto out) { return GdipCreateFromHWND(nullptr, out); }), true},
      {"GetImageGraphicsContext",
       FromPoisoned<GpGraphics>([](auto out) { return GdipGetImageGraphicsContext(nullptr, out); }),
       true},
      {"CreateBitmapFromGraphics", FromPoisoned<GpBitmap>([](auto out) {
         return GdipCreateBitmapFromGraphics(1, 1, nullptr, out);
       }),
       true},
      {"CreatePath",
       FromPoisoned<GpPath>([](auto out) { return GdipCreatePath(static_cast<FillMode>(7), out); }),
       true},
      {"CreateSolidFill",
       FromPoisoned<GpSolidFill>([](auto out) { return GdipCreateSolidFill(0xFF000000, out); }),
       false},
      {"CreatePen1", FromPoisoned<GpPen>([](auto out) {
         // The negative width is the bad argument; the same colour and unit with width 1 serve as
         // a valid call in CallsThatNeedStartUp.
         return GdipCreatePen1(0xFF000000, -1.0f, UnitWorld, out);
       }),
       true},
      {"CreateLineBrushFromRect", FromPoisoned<GpLineGradient>([](auto out) {
         return GdipCreateLineBrushFromRect(nullptr, 0, 0, LinearGradientModeHorizontal,
                                            WrapModeTile, out);
       }),
       true},
      {"CreatePathGradientFromPath", FromPoisoned<GpPathGradient>([](auto out) {
         return GdipCreatePathGradientFromPath(nullptr, out);
       }),
       true},
      {"CreateMatrix", FromPoisoned<GpMatrix>([](auto out) { return GdipCreateMatrix(out); }),
       false},
      {"CloneMatrix",
       FromPoisoned<GpMatrix>([](auto out) { return GdipCloneMatrix(nullptr, out); }), true},
      {"CreateFontFromLogfontW", FromPoisoned<GpFont>([&logfont](auto out) {
         return GdipCreateFontFromLogfontW(nullptr, &logfont, out);
       }),
       true},
      {"StringFormatGetGenericTypographic", FromPoisoned<GpStringFormat>([](auto out) {
         return GdipStringFormatGetGenericTypographic(out);
       }),
       false},
      {"CloneStringFormat",
       FromPoisoned<GpStringFormat>([](auto out) { return GdipCloneStringFormat(nullptr, out); }),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = c.call();
    // Holds for the cases with bad arguments too, so the start-up check must come before any check
    // of arguments.
    EXPECT_EQ(outcome.status, GdiplusNotInitialized);
    EXPECT_TRUE(outcome.cleared);
  }
  // Opened between the two passes, so the same calls now get past the start-up check and fail on
  // their arguments.
  tgc_test::GdiplusSession session;
  for (const Case& c : cases) {
    // These would succeed now, and since Outcome keeps no pointer, nothing could delete the object
    // they made.
    if (!c.failsOnceStarted) continue;
    SCOPED_TRACE(c.name);
    const Outcome outcome = c.call();
    EXPECT_NE(outcome.status, Ok);
    EXPECT_TRUE(outcome.cleared);
  }
}

// What each shutdown wrote to stderr.
std::string ShutdownReport(ULONG_PTR token) {
  // Capture has to begin before the shutdown, which writes its report while it runs.
  testing::internal::CaptureStderr();
  GdiplusShutdown(token);
  return testing::internal::GetCapturedStderr();
}

TEST(GdiplusLifetime, LastShutdownReportsLiveObjectsByKind) {
  // Live counts outlast a session, so an object leaked by an earlier test would show up in the
  // exact texts compared below.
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
  // One path, one brush and one block make 3; kinds with no live object are left out of the list.
  EXPECT_EQ(ShutdownReport(second),
            "GdiplusShutdown: 3 objects still alive: Path 1, Brush 1, AllocBlock 1\n");

  // Deleted in a later start-up, they leave that one's shutdown clean again.
  ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
  // The handles made under the earlier session are still valid for deletion, and each deletion
  // lowers the count carried over from it.
  EXPECT_EQ(GdipDeletePath(path), Ok);
  EXPECT_EQ(GdipDeleteBrush(brush), Ok);
  GdipFree(block);
  EXPECT_EQ(ShutdownReport(first), "");
}

// Fills a rectangle, draws a string and disposes of a small bitmap: one picture, one laid-out
// text and one pooled surface for the session to remember.
void DrawWhatIsRemembered() {
  tgc_test::Canvas canvas(20, 20);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF336699, &brush), Ok);
  EXPECT_EQ(GdipFillRectangle(canvas.graphics(), brush, 2, 2, 9, 7), Ok);
  LOGFONTW logfont{};
  logfont.lfHeight = 12;
  GpFont* font = nullptr;
  ASSERT_EQ(GdipCreateFontFromLogfontW(canvas.hdc(), &logfont, &font), Ok);
  const RectF at(1, 1, 0, 0);
  // A length of -1 means the text ends at its null character.
  EXPECT_EQ(GdipDrawString(canvas.graphics(), L"7", -1, font, &at, nullptr, brush), Ok);
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromGraphics(8, 8, canvas.graphics(), &bitmap), Ok);
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
  GdipDeleteFont(font);
  GdipDeleteBrush(brush);
}

// What the graphics functions remember belongs to one session: start-ups nested in the first
// share it, and the shutdown that matches the last open one ends it with all it holds; the
// next start-up begins with nothing remembered.
TEST(GdiplusLifetime, NestedStartUpsShareOneSessionThatTheLastShutdownEnds) {
  ASSERT_FALSE(Testing::RememberedNow().session) << "left started by another test";
  const GdiplusStartupInput input;
  ULONG_PTR inner = 0;
  {
    // Scoped so that its destructor performs the last shutdown before the counts are read again
    // below.
    const tgc_test::GdiplusSession outer;
    EXPECT_TRUE(Testing::RememberedNow().session);
    DrawWhatIsRemembered();
    const Testing::Remembered drawn = Testing::RememberedNow();
    // Counts above zero give the later comparisons meaning: with nothing remembered, both the
    // equal counts and the final zeros would hold trivially.
    EXPECT_GT(drawn.pictures, 0u);
    EXPECT_GT(drawn.layouts, 0u);
    EXPECT_GT(drawn.pooled, 0u);

    ASSERT_EQ(GdiplusStartup(&inner, &input, nullptr), Ok);
    const Testing::Remembered nested = Testing::RememberedNow();
    EXPECT_EQ(nested.pictures, drawn.pictures);
    EXPECT_EQ(nested.layouts, drawn.layouts);
    EXPECT_EQ(nested.pooled, drawn.pooled);
    GdiplusShutdown(inner);
    EXPECT_EQ(Testing::RememberedNow().pictures, drawn.pictures)
        << "a shutdown that is not the last keeps the session";
  }
  const Testing::Remembered ended = Testing::RememberedNow();
  EXPECT_FALSE(ended.session);
  EXPECT_EQ(ended.pictures, 0u);
  EXPECT_EQ(ended.layouts, 0u);
  EXPECT_EQ(ended.pooled, 0u);

  // No other start-up is open now, so this one begins a new session, although it reuses the
  // variable of a nested one.
  ASSERT_EQ(GdiplusStartup(&inner, &input, nullptr), Ok);
  const Testing::Remembered fresh = Testing::RememberedNow();
  EXPECT_TRUE(fresh.session);
  EXPECT_EQ(fresh.pictures, 0u);
  EXPECT_EQ(fresh.layouts, 0u);
  EXPECT_EQ(fresh.pooled, 0u);
  GdiplusShutdown(inner);
}

TEST(GdiplusLifetime, BadStartUpArguments) {
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
  EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
  // The token and input pointers are both good here, leaving the version as the only reason to
  // refuse.
  input.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
  GpPath* path = nullptr;
  // None of the three refused start-ups may leave a session open, which is also why this test
  // calls no shutdown.
  EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), GdiplusNotInitialized);
}

TEST(GdiplusAlloc, FailureSwitchAndWrappers) {
  tgc_test::GdiplusSession session;
  // Later checks compare against this snapshot instead of zero, so objects already alive do not
  // matter.
  const auto before = Testing::LiveObjectCounts();
  {
    // Lets one allocation through and fails the next: `first` gets its block, the second `new`
    // gives null.
    Testing::ScopedAllocFailure failing(1);
    GraphicsPath* first = new GraphicsPath;
    ASSERT_NE(first, nullptr);
    // No constructor runs into the null block, and nothing is counted for it.
    EXPECT_EQ(new GraphicsPath, nullptr);
    // Two `new` expressions ran but only one block was obtained, hence one more than before.
    EXPECT_EQ(Testing::LiveObjects(Testing::ObjectKind::AllocBlock),
              before[static_cast<int>(Testing::ObjectKind::AllocBlock)] + 1);
    // Creating the path succeeds although the failure switch is still in scope. Storing it in the
    // wrapper's handle makes the wrapper responsible for deleting it.
    EXPECT_EQ(first->SetStatus(GdipCreatePath(FillModeAlternate, &first->handle)), Ok);
    delete first;  // deletes the path too
  }
  EXPECT_EQ(Testing::LiveObjectCounts(), before);
  // With the switch out of scope, allocation must work again.
  GraphicsPath* path = new GraphicsPath;
  ASSERT_NE(path, nullptr);
  delete path;
}

TEST(GdiplusWrapper, KeepsTheLastStatusOtherThanOk) {
  tgc_test::GdiplusSession session;
  Graphics graphics;  // no handle: every call given it fails
  EXPECT_EQ(graphics.GetLastStatus(), Ok);
  // SetStatus hands back the status it was given, so a call can be wrapped and checked in one
  // expression.
  EXPECT_EQ(graphics.SetStatus(GdipSetSmoothingMode(graphics.handle, SmoothingModeAntiAlias)),
            InvalidParameter);
  EXPECT_EQ(graphics.SetStatus(Ok), Ok);
  EXPECT_EQ(graphics.SetStatus(GdipCreateFromHWND(nullptr, &graphics.handle)), InvalidParameter);
  EXPECT_EQ(graphics.SetStatus(ValueOverflow), ValueOverflow);
  EXPECT_EQ(graphics.SetStatus(Ok), Ok);
  // The statuses set were InvalidParameter, Ok, InvalidParameter, ValueOverflow, Ok: a later
  // failure replaces an earlier one, while Ok replaces nothing.
  EXPECT_EQ(graphics.GetLastStatus(), ValueOverflow);
}

}  // namespace
