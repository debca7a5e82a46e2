// The program's entry point: installs the default window-system back end unless one is
// installed already, runs the one application object's InitInstance, then its ExitInstance,
// whose result is the exit status. There is no message loop to run after a TRUE InitInstance:
// the program's windows are modal dialogs, which run their own loops.
#include "platform/mfc/default_backend.h"
#include "platform/mfc/win_app.h"

int main() {
  win::InstallDefaultBackend();
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  app->InitInstance();
  return app->ExitInstance();
}
