// The program's entry point: answers --help and --version, installs the default window-system
// back end unless one is installed already, runs the one application object's InitInstance,
// then its ExitInstance, whose result is the exit status. There is no message loop to run after
// a TRUE InitInstance: the program's windows are modal dialogs, which run their own loops.
#include <iostream>
#include <optional>

#include "platform/mfc/command_line.h"
#include "platform/mfc/default_backend.h"
#include "platform/mfc/win_app.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = win::HandleCommandLine(argc, argv, std::cout, std::cerr)) {
    return *status;
  }
  if (!win::InstallDefaultBackend()) {
    std::cerr << win::ProgramName(argc, argv) << ": cannot open a display ("
              << win::MissingDisplayReason()
              << "). Run it on a desktop, or on a virtual X server such as xvfb-run.\n";
    return 1;
  }
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  app->InitInstance();
  return app->ExitInstance();
}
