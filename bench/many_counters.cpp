// Many counters in one window on the GTK back end: what they cost while every wheel keeps
// rolling and while they rest, per counter. Run by bench/many_counters.sh on a virtual display
// for 1, 10 and 100 counters.
//
//   many_counters COUNT SECONDS [SERVER_PID]
//
// The window holds COUNT style 2 counters of 324 x 52 in rows of three. Their values move on by
// 555555.5 every second, so that every wheel always has five digits to go, for two seconds of
// warming up and SECONDS of measuring; then they are left to come to rest, and rest for SECONDS.
// It prints one line: the count, the program's CPU time as a percentage of one core while
// rolling and at rest, the same for the process SERVER_PID (the X server) when given, and the
// program's resident memory at the end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "counter/gauge_counter.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/mfc/afxwin.h"
#include "platform/win/gtk/gtk_backend.h"

using namespace win;

namespace {

constexpr WORD kTemplate = 100;
constexpr UINT_PTR kPhaseTimer = 1;
constexpr int kWidth = 324;
constexpr int kHeight = 52;
constexpr int kColumns = 3;
constexpr int kWarmUpSeconds = 2;
constexpr int kSettleSeconds = 4;

// User and system time of a process in seconds, from /proc; 0 when it cannot be read.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0.0;
  // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  double ticks = 0.0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i >= 12) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

class CManyCountersDlg : public CDialog {
 public:
  CManyCountersDlg(int count, int seconds, pid_t server)
      : CDialog(kTemplate), count_(count), seconds_(seconds), server_(server) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    const int rows = (count_ + kColumns - 1) / kColumns;
    ::MoveWindow(m_hWnd, 0, 0, kColumns * kWidth, rows * kHeight, TRUE);
    for (int i = 0; i < count_; ++i) {
      auto counter = std::make_unique<CGaugeCounter>();
      const int x = i % kColumns * kWidth, y = i / kColumns * kHeight;
      counter->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), "",
                        WS_CHILD | WS_VISIBLE, RECT{x, y, x + kWidth, y + kHeight}, this,
                        static_cast<UINT>(10000 + i));
      counters_.push_back(std::move(counter));
    }
    SetTimer(kPhaseTimer, 1000, nullptr);
    return TRUE;
  }

  void OnTimer(UINT_PTR) {
    ++second_;
    const int rollingEnds = kWarmUpSeconds + seconds_;
    if (second_ <= rollingEnds) {
      for (auto& counter : counters_) counter->state.value += 555555.5;
    }
    if (second_ == kWarmUpSeconds) Mark();
    if (second_ == rollingEnds) rolling_ = Mark();
    if (second_ == rollingEnds + kSettleSeconds) Mark();
    if (second_ == rollingEnds + kSettleSeconds + seconds_) {
      const Usage resting = Mark();
      std::printf(
          "counters %d rolling %.3f %% rest %.3f %% server_rolling %.3f %% "
          "server_rest %.3f %% rss %.1f MB\n",
          count_, rolling_.program, resting.program, rolling_.server, resting.server,
          ResidentMegabytes());
      std::fflush(stdout);
      EndDialog(IDOK);
    }
  }

  DECLARE_MESSAGE_MAP()

 private:
  // CPU of one core, in percent, since the previous mark.
  struct Usage {
    double program = 0.0;
    double server = 0.0;
  };
  Usage Mark() {
    const double program = CpuSeconds(getpid());
    const double server = server_ > 0 ? CpuSeconds(server_) : 0.0;
    const double seconds = second_ - markedAt_;
    const Usage usage{100.0 * (program - program_) / seconds,
                      100.0 * (server - server_cpu_) / seconds};
    program_ = program;
    server_cpu_ = server;
    markedAt_ = second_;
    return usage;
  }

  int count_;
  int seconds_;
  pid_t server_;
  int second_ = 0;
  int markedAt_ = 0;
  double program_ = 0.0;
  double server_cpu_ = 0.0;
  Usage rolling_;
  std::vector<std::unique_ptr<CGaugeCounter>> counters_;
};

BEGIN_MESSAGE_MAP(CManyCountersDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: many_counters COUNT SECONDS [SERVER_PID]\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const int seconds = std::atoi(argv[2]);
  const pid_t server = argc > 3 ? static_cast<pid_t>(std::atoi(argv[3])) : 0;
  if (count < 1 || seconds < 1) return 2;
  std::unique_ptr<win::gtk::GtkBackend> gtk = win::gtk::GtkBackend::Create();
  if (gtk == nullptr || !win::InstallBackend(std::move(gtk))) {
    std::fprintf(stderr, "many_counters: cannot open the display\n");
    return 1;
  }
  ULONG_PTR token = 0;
  const Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  win::AddDialogResource(kTemplate, {WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT,
                                     0,
                                     0,
                                     0,
                                     100,
                                     40,
                                     "Many counters",
                                     "MS Shell Dlg",
                                     8,
                                     {}});
  {
    CManyCountersDlg dialog(count, seconds, server);
    dialog.DoModal();
  }
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
