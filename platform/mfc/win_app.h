// The application object: the program has exactly one, a global constructed during static
// initialisation, and main() runs its InitInstance. CWinApp records the first application
// object constructed as the one that AfxGetApp returns.
#pragma once

#include <string>

#include "platform/mfc/message_map.h"
#include "platform/win/common_controls.h"

#pragma GCC visibility push(default)

class CWnd;

inline constexpr UINT ID_HELP = 57670;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  // FALSE: there is nothing more to run, and the program ends after ExitInstance.
  virtual BOOL InitInstance();
  // Returns the program's exit status.
  virtual int ExitInstance();
  // Only recorded: the program keeps no settings.
  void SetRegistryKey(LPCTSTR registryKey);
  HICON LoadIcon(UINT id) const;

  // The standard handler of ID_HELP. The program has no help file, so there is nothing to show.
  void OnHelp() {}

  CWnd* m_pMainWnd = nullptr;
  std::string m_pszAppName;
  std::string m_pszRegistryKey;

  DECLARE_MESSAGE_MAP()
};

class CWinAppEx : public CWinApp {
  DECLARE_DYNAMIC(CWinAppEx)
 public:
  explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE);

  BOOL m_bResourceSmartUpdate;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Control containment needs nothing here; the call is kept for the programs that make it.
void AfxEnableControlContainer();

#pragma GCC visibility pop
