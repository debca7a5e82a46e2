/*
 * Answers class questions by following base links between records, and finds message handlers by
 * following base links between tables. IsKindOf starts at the object's dynamic class, got through
 * a virtual call, and FindMessageEntry starts at the most derived map.
 */
#include "platform/mfc/message_map.h"

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const {
  // The walk starts at this record itself, so a class counts as derived from itself.
  for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
    if (c == baseClass) return TRUE;
  }
  return FALSE;
}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, WPARAM wParam) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
      if (entry->nMessage != message) continue;
      // For WM_COMMAND, wParam 0x00010005 means code 1 and id 5: an entry with nCode 1 and ids 3
      // to 7 takes it.
      if (message == WM_COMMAND && (entry->nCode != HIWORD(wParam) || LOWORD(wParam) < entry->nID ||
                                    LOWORD(wParam) > entry->nLastID)) {
        continue;
      }
      return entry;
    }
  }
  return nullptr;
}
