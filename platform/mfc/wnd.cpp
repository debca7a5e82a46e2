/*
 * Ties C++ objects to windows through two maps keyed by handle, and dispatches window messages to
 * those objects. A message enters at AfxWndProc, which finds the object, records the message in
 * currentMessage and calls WindowProc; OnWndMsg tries the message map, and DefWindowProc takes
 * what is left. A handler that calls Default also reaches DefWindowProc, with the recorded
 * message. An object gets its window through Attach, by way of creatingWindow during CreateEx or
 * from SubclassWindow, and gives it up in Detach.
 */
#include "platform/mfc/wnd.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/mfc/win_app.h"
#include "platform/win/dialog.h"
#include "platform/win/timers.h"

using namespace win;

namespace {

struct CurrentMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Permanent entries only point at objects owned elsewhere; temporary entries own the wrappers that
// FromHandle makes.
struct HandleMaps {
  std::unordered_map<HWND, CWnd*> permanent;
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
};

HandleMaps& Maps() {
  // Built on first use, so a window object constructed during static initialisation can already
  // rely on it.
  static HandleMaps maps;
  return maps;
}

// The object whose window CreateEx is making; the first message for the new window attaches
// it, so that the object sees WM_NCCREATE and WM_CREATE.
CWnd* creatingWindow = nullptr;
CurrentMessage currentMessage{};

}  // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
  // A temporary object never owned its window (and may go only at the process's end).
  if (temporary_) return;
  // By now the derived parts are gone, so messages sent during this call reach CWnd's own virtual
  // functions and message map, not a derived class's handlers.
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
  // WM_NCDESTROY has normally detached the object already. This removes an entry that is still
  // there, which would otherwise point at freed memory.
  if (FromHandlePermanent(m_hWnd) == this) Detach();
  if (creatingWindow == this) creatingWindow = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  auto found = Maps().permanent.find(window);
  return found == Maps().permanent.end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND window) {
  if (CWnd* permanent = FromHandlePermanent(window)) return permanent;
  auto& temporary = Maps().temporary;
  // This sweep frees the wrappers of windows that have gone, so a caller must not keep a temporary
  // pointer beyond its window's life.
  std::erase_if(temporary, [](const auto& entry) { return !::IsWindow(entry.first); });
  if (!::IsWindow(window)) return nullptr;
  // The first lookup creates an empty slot that is filled below; later calls for the same window
  // return the same wrapper.
  auto& slot = temporary[window];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = window;
    slot->temporary_ = true;
  }
  return slot.get();
}

BOOL CWnd::Attach(HWND window) {
  // These refusals keep the pairing one to one. A null handle never becomes a key, so looking up
  // null finds nothing.
  if (window == nullptr || m_hWnd != nullptr || !::IsWindow(window) ||
      FromHandlePermanent(window) != nullptr) {
    return FALSE;
  }
  m_hWnd = window;
  Maps().permanent[window] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND window = m_hWnd;
  if (window != nullptr && FromHandlePermanent(window) == this) Maps().permanent.erase(window);
  m_hWnd = nullptr;
  // The saved procedure belonged to the window just released and must not serve the next one.
  m_pfnSuper = nullptr;
  return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
  // Attaching comes first, so that AfxWndProc finds this object as soon as the procedure is
  // switched.
  if (!Attach(window)) return FALSE;
  const auto previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // If AfxWndProc were saved as the previous procedure, default processing would call it again and
  // recurse without end.
  if (previous != &AfxWndProc) m_pfnSuper = previous;
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parentWnd, UINT id, LPVOID param) {
  if (m_hWnd != nullptr) return FALSE;
  creatingWindow = this;
  // The size is worked out in 64 bits: a rectangle may span more than int holds, and the
  // window system clamps what it is given.
  auto span = [](LONG from, LONG to) {
    // With 32-bit coordinates, from -2000000000 to 2000000000 is 4000000000, which becomes
    // 2147483647.
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(to) - from, INT_MIN, INT_MAX));
  };
  const HWND window = ::CreateWindowEx(
      exStyle, className, windowName, style, rect.left, rect.top, span(rect.left, rect.right),
      span(rect.top, rect.bottom), parentWnd ? parentWnd->m_hWnd : nullptr,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(), param);
  if (creatingWindow == this) {
    // The class's procedure is not AfxWndProc, so no message attached us: do it now.
    creatingWindow = nullptr;
    if (window != nullptr) SubclassWindow(window);
  }
  // A window destroyed by a handler during creation has already been detached, so the object's
  // handle no longer matches and the result is FALSE.
  return window != nullptr && m_hWnd == window ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const {
  POINT topLeft{rect->left, rect->top};
  POINT bottomRight{rect->right, rect->bottom};
  // Both corners are converted in copies, so the caller's rectangle stays unchanged if either
  // conversion fails.
  if (::ScreenToClient(m_hWnd, &topLeft) && ::ScreenToClient(m_hWnd, &bottomRight)) {
    *rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }
}

void CWnd::InvalidateRect(const RECT* rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }

UINT_PTR CWnd::SetTimer(UINT_PTR idEvent, UINT elapse, TIMERPROC timerProc) {
  return ::SetTimer(m_hWnd, idEvent, elapse, timerProc);
}

BOOL CWnd::KillTimer(UINT_PTR idEvent) { return ::KillTimer(m_hWnd, idEvent); }
void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }

int CWnd::GetWindowText(LPTSTR text, int maxCount) const {
  return ::GetWindowText(m_hWnd, text, maxCount);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
  // The result points into this object: the next call overwrites its handle, and it must not
  // outlive the object.
  systemMenu_.m_hMenu = ::GetSystemMenu(m_hWnd, revert);
  return systemMenu_.m_hMenu ? &systemMenu_ : nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Uses the message as it was dispatched, so changes a handler makes to its own arguments have no
  // effect here. Call it only while a message is being handled.
  return DefWindowProc(currentMessage.message, currentMessage.wParam, currentMessage.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, wParam);
  if (entry == nullptr) return FALSE;
  *result = entry->pfn(this, wParam, lParam);
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(window);
  if (wnd == nullptr && creatingWindow != nullptr) {
    wnd = creatingWindow;
    // Cleared at once, so that a window created by a handler is not attached to this object. It
    // also tells CreateEx that the attachment has been made.
    creatingWindow = nullptr;
    wnd->Attach(window);
  }
  if (wnd == nullptr) return ::DefWindowProc(window, message, wParam, lParam);
  // A handler may send further messages, which overwrite the record. Restoring it afterwards lets
  // the outer handler still call Default for its own message.
  const CurrentMessage outer = currentMessage;
  currentMessage = {window, message, wParam, lParam};
  const LRESULT result = wnd->WindowProc(message, wParam, lParam);
  currentMessage = outer;
  // The handler may have detached or deleted the object, so the map is asked again before the
  // pointer is used.
  if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(window) == wnd) {
    wnd->Detach();
    // Comes last, with the window released and the object not touched again, so an override may
    // delete the object.
    wnd->PostNcDestroy();
  }
  return result;
}

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::set<std::string> names;
  char name[96];
  // The name is built from all the parameters, so equal requests give the same name and share one
  // class.
  std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()),
                classStyle, static_cast<void*>(cursor), static_cast<void*>(background),
                static_cast<void*>(icon));
  const auto [it, inserted] = names.insert(name);
  if (inserted) {
    WNDCLASS windowClass{};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = &AfxWndProc;
    windowClass.hInstance = AfxGetInstanceHandle();
    windowClass.hIcon = icon;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = it->c_str();
    ::RegisterClass(&windowClass);
  }
  // Set elements do not move when others are inserted, so the pointer stays valid.
  return it->c_str();
}
