// CWnd: a C++ object attached to a window. Messages for the window go through AfxWndProc to
// the object's WindowProc, which looks them up in the message map and passes what no handler
// takes (and what a handler hands on with Default) to the window's default processing.
//
// Invariants: a window has at most one permanent object and an object at most one window;
// the object lets go of its window on WM_NCDESTROY, and destroying the object destroys a
// window that is still attached, so no window is ever left pointing at a dead object.
#pragma once

#include "platform/mfc/dc.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/message_map.h"
#include "platform/win/window.h"

#pragma GCC visibility push(default)

class CWnd;
// The control that sent WM_HSCROLL: its permanent object (for a trackbar bound by
// DDX_Control, its CSliderCtrl), or null when it has none.
using CScrollBar = CWnd;

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
 public:
  CWnd() = default;
  ~CWnd() override;

  // The object attached to the window, or null.
  static CWnd* FromHandlePermanent(HWND window);
  // The same, or else a temporary object for the window that lives until the window has
  // gone; null for a stale handle.
  static CWnd* FromHandle(HWND window);

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  BOOL Attach(HWND window);
  HWND Detach();
  // Attaches and routes the window's messages through this object, the window's own procedure
  // becoming its default processing.
  BOOL SubclassWindow(HWND window);

  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                        const RECT& rect, CWnd* parentWnd, UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void Invalidate(BOOL erase = TRUE);
  UINT_PTR SetTimer(UINT_PTR idEvent, UINT elapse, TIMERPROC timerProc);
  BOOL KillTimer(UINT_PTR idEvent);
  void SetWindowText(LPCTSTR text);
  int GetWindowText(LPTSTR text, int maxCount) const;
  CWnd* GetDlgItem(int id) const;
  void SetDlgItemText(int id, LPCTSTR text);
  CWnd* GetParent() const;
  BOOL ShowWindow(int command);
  BOOL IsIconic() const;
  HICON SetIcon(HICON icon, BOOL bigIcon);
  // The window's system menu, or null when it has none. With `revert` the menu goes back to
  // the standard items and the result is null.
  CMenu* GetSystemMenu(BOOL revert);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // Default processing of the message being handled.
  LRESULT Default();

  HWND m_hWnd = nullptr;

 protected:
  friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Calls the handler that the message map names; FALSE when there is none.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // After WM_NCDESTROY, once the object has let go of its window.
  virtual void PostNcDestroy() {}

  // Handlers that pass their message on to default processing.
  int OnCreate(LPCREATESTRUCT createStruct);
  void OnDestroy();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR idEvent);
  void OnSysCommand(UINT id, LPARAM lParam);
  HCURSOR OnQueryDragIcon();
  void OnHScroll(UINT sbCode, UINT pos, CScrollBar* scrollBar);

  WNDPROC m_pfnSuper = nullptr;  // the window's own procedure, for a subclassed window

  DECLARE_MESSAGE_MAP()

 private:
  CMenu systemMenu_;
  bool temporary_ = false;
};

// The window procedure of every window that a CWnd handles.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers (once) a window class with these styles, cursor, background and icon whose
// windows are handled by their CWnd objects; returns its name, valid for the process's life.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

#pragma GCC visibility pop
