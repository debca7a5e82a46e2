// The application object: InitInstance runs the demo dialog modally and returns FALSE, so the
// program ends when the dialog closes. Its destructor, at the process's exit, stops the
// graphics functions, after every window and drawing object of the program is gone.
#pragma once

#include "platform/mfc/afxwin.h"

class CTamselGaugeCounterApp : public CWinAppEx {
 public:
  CTamselGaugeCounterApp();
  ~CTamselGaugeCounterApp() override;

  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CTamselGaugeCounterApp theApp;
