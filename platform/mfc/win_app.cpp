/*
 * Keeps the pointer that AfxGetApp returns and supplies the application object's default
 * behaviour. The constructor records the object and the destructor clears the record.
 */
#include "platform/mfc/win_app.h"

#include "platform/win/resources.h"

using namespace win;

namespace {

// Null by constant initialisation, so it is ready before the constructor of a global application
// object reads it.
CWinApp* theApp = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR appName) : m_pszAppName(appName ? appName : "") {
  if (theApp == nullptr) theApp = this;
}

CWinApp::~CWinApp() {
  // Destroying a second application object leaves the recorded one in place.
  if (theApp == this) theApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
void CWinApp::SetRegistryKey(LPCTSTR registryKey) {
  m_pszRegistryKey = registryKey ? registryKey : "";
}

HICON CWinApp::LoadIcon(UINT id) const {
  return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(id)));
}

CWinAppEx::CWinAppEx(BOOL resourceSmartUpdate) : m_bResourceSmartUpdate(resourceSmartUpdate) {}

CWinApp* AfxGetApp() { return theApp; }
HINSTANCE AfxGetInstanceHandle() { return GetModuleHandle(nullptr); }
HINSTANCE AfxGetResourceHandle() { return GetModuleHandle(nullptr); }
void AfxEnableControlContainer() {}
