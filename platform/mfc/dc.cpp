/*
 * Guards the handle a CDC holds: Attach refuses null or a second handle, so Detach must empty the
 * object first.
 */
#include "platform/mfc/dc.h"

#include "platform/mfc/wnd.h"
#include "platform/win/resources.h"

using namespace win;

BOOL CDC::Attach(HDC dc) {
  if (m_hDC != nullptr || dc == nullptr) return FALSE;
  m_hDC = dc;
  return TRUE;
}

HDC CDC::Detach() {
  const HDC dc = m_hDC;
  m_hDC = nullptr;
  return dc;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
  m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
  // Skipped when BeginPaint gave no context or the handle was detached.
  if (m_hDC != nullptr) ::EndPaint(m_hWnd, &m_ps);
}
