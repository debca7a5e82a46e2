#include "app/tamsel_gauge_counter.h"

#include "app/init_gdiplus.h"
#include "app/tamsel_gauge_counter_dlg.h"

using namespace win;

// Defined ahead of the application object, so that it is destroyed after it.
constinit InitGDIPlus initGdiPlus;

CTamselGaugeCounterApp theApp;

BEGIN_MESSAGE_MAP(CTamselGaugeCounterApp, CWinAppEx)
  ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CTamselGaugeCounterApp::CTamselGaugeCounterApp() : CWinAppEx(TRUE) {}

CTamselGaugeCounterApp::~CTamselGaugeCounterApp() { initGdiPlus.Stop(); }

BOOL CTamselGaugeCounterApp::InitInstance() {
  INITCOMMONCONTROLSEX initControls{};
  initControls.dwSize = sizeof initControls;
  initControls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&initControls);

  CWinAppEx::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey("Local AppWizard-Generated Applications");

  initGdiPlus.Start();

  CTamselGaugeCounterDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  // The dialog's window went when DoModal returned; the object goes now, with its counters.
  m_pMainWnd = nullptr;
  return FALSE;
}
