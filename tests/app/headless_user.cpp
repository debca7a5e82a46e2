// The real program with a user of its own, on the headless back end, for memory checkers: the
// program's main() runs InitInstance, the dialog and ExitInstance as always, and the static
// destruction of the process shuts the graphics functions down, while this file stands in for
// the person at the dialog. The user lets the counters roll to their first values, presses
// both buttons at several speeds (a press often lands in the middle of a roll), opens and
// closes the About box, minimises and restores the dialog, and ends it with Escape.
//
// Time is a clock moved by hand, so that a run is the same every time and takes seconds even
// under valgrind. The user says when it is done, so that a run in which the dialog never came
// up cannot pass for a good one.
#include <cstdio>
#include <iterator>

#include "app/resource.h"
#include "platform/win/dialog.h"
#include "platform/win/headless/headless_backend.h"
#include "platform/win/messages.h"
#include "platform/win/perf_counter.h"

using namespace win;

namespace {

class HeadlessUser {
 public:
  // Before main(): the dialog's timers are set against this clock from its first message on.
  HeadlessUser() : headless_(win::headless::Use()) {
    headless_.SetModalDriver([this](HWND dialog) { Play(dialog); });
  }

 private:
  void Play(HWND dialog) {
    const HWND zero = GetDlgItem(dialog, IDC_BUTTON_ZERO);
    if (zero == nullptr) {  // the About box
      headless_.RunFor(clock_, 500);
      win::events::KeyPressed(dialog, VK_ESCAPE, false);
      return;
    }
    const HWND sample = GetDlgItem(dialog, IDC_BUTTON_SAMPLE);
    const HWND speed = GetDlgItem(dialog, IDC_SPEED_TRACKBAR);

    headless_.RunFor(clock_, 4000);
    struct Round {
      int speed;
      WORD code;
    };
    const Round rounds[] = {{20, TB_THUMBTRACK},
                            {300, TB_BOTTOM},
                            {110, TB_LINEDOWN},
                            {60, TB_PAGEUP},
                            {250, TB_ENDTRACK}};
    for (const Round& round : rounds) {
      win::events::TrackbarScrolled(speed, round.speed, round.code);
      win::events::ButtonClicked(sample);
      headless_.RunFor(clock_, 700);
      win::events::ButtonClicked(zero);
      headless_.RunFor(clock_, 1500);
    }

    win::events::MenuCommand(dialog, IDM_ABOUTBOX);
    win::events::MenuCommand(dialog, SC_MINIMIZE);
    headless_.RunFor(clock_, 500);
    win::events::MenuCommand(dialog, SC_RESTORE);
    win::events::ButtonClicked(sample);
    headless_.RunFor(clock_, 4000);

    std::printf("The headless user is done: %zu rounds of both buttons.\n", std::size(rounds));
    std::fflush(stdout);
    win::events::KeyPressed(dialog, VK_ESCAPE, false);
  }

  win::ManualClock clock_{1'000'000'000};
  win::headless::HeadlessBackend& headless_;
};

HeadlessUser user;

}  // namespace
