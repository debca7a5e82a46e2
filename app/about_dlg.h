// CAboutDlg: the About box, from its template alone. OK, Escape and the close box end it.
#pragma once

#include "platform/mfc/afxwin.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();

  DECLARE_MESSAGE_MAP()
};
