// Device contexts of the class library: CDC wraps an HDC that someone else owns; CPaintDC
// brackets one paint of a window (BeginPaint when made, EndPaint when destroyed).
#pragma once

#include "platform/win/paint.h"

#pragma GCC visibility push(default)

class CWnd;

class CDC {
 public:
  CDC() = default;
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  BOOL Attach(HDC dc);
  HDC Detach();
  BOOL DrawIcon(int x, int y, HICON icon);

  HDC m_hDC = nullptr;
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd = nullptr;
};

#pragma GCC visibility pop
