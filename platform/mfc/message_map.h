// Message maps: each class with a map lists the messages it handles and the handler of each,
// and points to its base class's map, so that a message the class does not list goes on to
// the base class's handler, and one that no class lists to default processing. Handlers have
// the signatures of their messages (OnTimer(UINT_PTR), OnCreate(LPCREATESTRUCT), ...).
//
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//     ON_WM_TIMER()
//     ON_BN_CLICKED(1001, &CMyWnd::OnClickedZero)
//   END_MESSAGE_MAP()
#pragma once

#include "platform/mfc/run_time_class.h"
#include "platform/win/messages.h"

#pragma GCC visibility push(default)

class CCmdTarget;

// Unpacks the message's parameters and calls the handler on the target, which is known to be
// of the class whose map holds the entry.
using AFX_PMSG = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;  // WM_COMMAND: the notification code
  UINT nID;    // WM_COMMAND: the first and last control or command identifier
  UINT nLastID;
  AFX_PMSG pfn;  // null ends the map
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// An object that receives messages through its message map.
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // Finds the first entry for the message along the chain of maps.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, WPARAM wParam) const;

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                     \
 protected:                                       \
  static const AFX_MSGMAP* GetThisMessageMap();   \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                    \
      {0, 0, 0, 0, nullptr}};                                                \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,  \
                                          &messageEntries[0]};               \
    return &messageMap;                                                      \
  }

// The entry's handler: `body` sees the target as `self`, and wParam and lParam.
#define AFX_HANDLER(body)                                                                  \
  [](CCmdTarget* target, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam)   \
      -> LRESULT {                                                                         \
    [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(target);                    \
    body                                                                                   \
  }

#define ON_WM_CREATE()                                                                  \
  {WM_CREATE, 0, 0, 0,                                                                  \
   AFX_HANDLER(return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));)},
#define ON_WM_DESTROY() \
  {WM_DESTROY, 0, 0, 0, AFX_HANDLER(self->OnDestroy(); return 0;)},
#define ON_WM_PAINT() \
  {WM_PAINT, 0, 0, 0, AFX_HANDLER(self->OnPaint(); return 0;)},
#define ON_WM_ERASEBKGND()                                                              \
  {WM_ERASEBKGND, 0, 0, 0,                                                              \
   AFX_HANDLER(CDC dc; dc.Attach(reinterpret_cast<HDC>(wParam));                        \
               const BOOL erased = self->OnEraseBkgnd(&dc); dc.Detach(); return erased;)},
#define ON_WM_TIMER() \
  {WM_TIMER, 0, 0, 0, AFX_HANDLER(self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;)},
#define ON_WM_SYSCOMMAND()                                                              \
  {WM_SYSCOMMAND, 0, 0, 0,                                                              \
   AFX_HANDLER(self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;)},
#define ON_WM_QUERYDRAGICON()                                                           \
  {WM_QUERYDRAGICON, 0, 0, 0,                                                           \
   AFX_HANDLER(return reinterpret_cast<LRESULT>(self->OnQueryDragIcon());)},
#define ON_WM_HSCROLL()                                                                 \
  {WM_HSCROLL, 0, 0, 0,                                                                 \
   AFX_HANDLER(self->OnHScroll(LOWORD(wParam), HIWORD(wParam),                          \
                               CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam))); \
               return 0;)},
#define ON_WM_DPICHANGED_AFTERPARENT() \
  {WM_DPICHANGED_AFTERPARENT, 0, 0, 0, AFX_HANDLER(self->OnDpiChangedAfterParent(); return 0;)},
#define ON_COMMAND(id, memberFxn)                                                       \
  {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id),                         \
   AFX_HANDLER((self->*(memberFxn))(); return 0;)},
#define ON_BN_CLICKED(id, memberFxn)                                                    \
  {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), static_cast<UINT>(id),                \
   AFX_HANDLER((self->*(memberFxn))(); return 0;)},
// clang-format on

#pragma GCC visibility pop
