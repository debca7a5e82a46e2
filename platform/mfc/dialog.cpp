/*
 * Carries a dialog object through its modal run. DoModal passes the object as the creation
 * parameter, AfxDlgProc takes it back on WM_INITDIALOG and subclasses the dialog, and only then
 * can OnInitDialog exchange data and the message map deliver commands.
 */
#include "platform/mfc/dialog.h"

#include "platform/mfc/win_app.h"
#include "platform/win/dialog.h"
#include "platform/win/resources.h"

using namespace win;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // A bound control is passed over, so the exchange can run again, as it does from OnOK, without
  // subclassing twice.
  if (dx == nullptr || dx->m_pDlgWnd == nullptr || control.m_hWnd != nullptr) return;
  if (const HWND item = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id)) control.SubclassWindow(item);
}

CDialog::CDialog(UINT idTemplate, CWnd* parentWnd)
    : m_nIDHelp(idTemplate),
      m_lpszTemplateName(MAKEINTRESOURCE(static_cast<WORD>(idTemplate))),
      m_pParentWnd(parentWnd) {}

INT_PTR CDialog::DoModal() {
  if (m_hWnd != nullptr) return -1;
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  // A dialog that is itself the main window must not become its own owner.
  if (owner == nullptr && AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd != this &&
      AfxGetApp()->m_pMainWnd != nullptr) {
    owner = AfxGetApp()->m_pMainWnd->m_hWnd;
  }
  return ::DialogBoxParam(AfxGetResourceHandle(), m_lpszTemplateName, owner, &AfxDlgProc,
                          reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  if (m_hWnd == nullptr) return FALSE;
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

INT_PTR AfxDlgProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* object = reinterpret_cast<CDialog*>(lParam);
  // Without an object or a successful subclassing, OnInitDialog is skipped.
  if (object == nullptr || !object->SubclassWindow(dialog)) return TRUE;
  return object->OnInitDialog();
}
