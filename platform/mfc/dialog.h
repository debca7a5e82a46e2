// CDialog: a dialog made from a template of the program's resources and run modally by
// DoModal. OnInitDialog runs the data exchange that binds control objects to the dialog's
// controls; IDOK and IDCANCEL (the OK button, Enter, Escape, the close box) end the dialog
// through OnOK and OnCancel unless a derived class handles them otherwise.
#pragma once

#include "platform/mfc/wnd.h"

#pragma GCC visibility push(default)

class CDataExchange {
 public:
  CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}

  BOOL m_bSaveAndValidate;  // TRUE: from the controls to the members
  CWnd* m_pDlgWnd;
};

// Binds `control` to the dialog's control `id` (once; it stays bound while the control lives).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  // The owner is `parentWnd`, or else the application's main window.
  explicit CDialog(UINT idTemplate, CWnd* parentWnd = nullptr);

  // Returns what EndDialog was given, or -1 when the dialog could not be made or is running.
  virtual INT_PTR DoModal();
  void EndDialog(int result);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Runs the data exchange into the controls; TRUE: give the focus to the first control.
  virtual BOOL OnInitDialog();

 protected:
  friend INT_PTR AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

  virtual void DoDataExchange(CDataExchange* dx);
  virtual void OnOK();
  virtual void OnCancel();

  UINT m_nIDHelp;
  LPCTSTR m_lpszTemplateName;
  CWnd* m_pParentWnd;

  DECLARE_MESSAGE_MAP()
};

// The dialog procedure of every CDialog: on WM_INITDIALOG it attaches the dialog object,
// which from then on receives the dialog's messages through AfxWndProc.
INT_PTR AfxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#pragma GCC visibility pop
