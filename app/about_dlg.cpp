/*
 * Leaves everything to CDialog: the message map is empty, and the constructor only names the
 * template.
 */
#include "app/about_dlg.h"

#include "app/resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
