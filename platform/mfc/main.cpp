// The program's entry point: answers --help and --version, installs the default window-system
// back end unless one is installed already, runs the one application object's InitInstance,
// then its ExitInstance, whose result is the exit status. There is no message loop to run after
// a TRUE InitInstance: the program's windows are modal dialogs, which run their own loops.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/mfc/command_line.h"
#include "platform/mfc/default_backend.h"
#include "platform/mfc/win_app.h"

namespace {

// Why there is no display, in the words of the variables that name one.
std::string MissingDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  std::string named;
  if (x11 != nullptr && *x11 != '\0') named += std::string("DISPLAY=") + x11;
  if (wayland != nullptr && *wayland != '\0') {
    named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
  }
  return "none answered at " + named;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = win::HandleCommandLine(argc, argv, std::cout, std::cerr)) {
    return *status;
  }
  if (!win::InstallDefaultBackend()) {
    std::cerr << win::ProgramName(argc, argv) << ": cannot open a display (" << MissingDisplay()
              << "). Run it on a desktop, or on a virtual X server such as xvfb-run.\n";
    return 1;
  }
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  app->InitInstance();
  return app->ExitInstance();
}
