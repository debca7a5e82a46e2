// The table stands below the rest of the core: it calls no other file of it, so that every
// other file can stand on it without a circle. A message goes to its window's procedure as
// data, whoever wrote the procedure.
#include "platform/win/window_table.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <unordered_map>

#include "platform/win/backend.h"
#include "platform/win/desktop.h"
#include "platform/win/system.h"

using namespace win;

namespace win::detail {
namespace {

struct PostedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct Table {
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  std::uintptr_t nextHandle = 0x20000;
  std::deque<PostedMessage> posted;
  std::unique_ptr<Backend> backend;

  Table() {
    // Its procedure comes with the back end (InstallBackend), as every message it could
    // answer needs one.
    auto desktop = std::make_unique<Window>();
    desktop->handle = GetDesktopWindow();
    desktop->className = "#32769";
    desktop->style = WS_VISIBLE;
    desktop->rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    windows.emplace(desktop->handle, std::move(desktop));
  }
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

Window* Find(HWND handle) {
  auto& windows = TheTable().windows;
  auto found = windows.find(handle);
  return found == windows.end() ? nullptr : found->second.get();
}

HWND AddWindow(std::unique_ptr<Window> window) {
  const auto handle = reinterpret_cast<HWND>(TheTable().nextHandle);
  TheTable().nextHandle += 4;
  window->handle = handle;
  const HWND parent = window->parent;
  TheTable().windows.emplace(handle, std::move(window));
  if (Window* p = Find(parent)) p->children.push_back(handle);
  return handle;
}

void RemoveWindow(HWND handle) {
  const Window* window = Find(handle);
  if (window == nullptr) return;
  if (Window* parent = Find(window->parent)) std::erase(parent->children, handle);
  TheTable().windows.erase(handle);
}

std::vector<HWND> AllWindows() {
  std::vector<HWND> handles;
  for (const auto& [handle, window] : TheTable().windows) handles.push_back(handle);
  // Handles grow with creation, and a parent is always made before its children.
  std::sort(handles.begin(), handles.end());
  return handles;
}

bool AnyWindowBesidesDesktop() { return TheTable().windows.size() > 1; }

LONG Saturated(long long value) {
  return static_cast<LONG>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

POINT ScreenOrigin(const Window& window) {
  long long x = 0, y = 0;
  for (const Window* w = &window; w != nullptr && w->handle != GetDesktopWindow();
       w = Find(w->parent)) {
    x += w->rect.left;
    y += w->rect.top;
  }
  return {Saturated(x), Saturated(y)};
}

HWND TopLevelOf(HWND handle) {
  Window* window = Find(handle);
  while (window != nullptr && (window->style & WS_CHILD) != 0) {
    Window* parent = Find(window->parent);
    if (parent == nullptr || parent->handle == GetDesktopWindow()) break;
    window = parent;
  }
  return window ? window->handle : nullptr;
}

void ForgetPostedMessages(HWND window) {
  std::erase_if(TheTable().posted, [window](const PostedMessage& m) { return m.window == window; });
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

void KeepBackend(std::unique_ptr<Backend> backend) { TheTable().backend = std::move(backend); }

}  // namespace win::detail

bool win::BackendInstalled() { return win::detail::TheTable().backend != nullptr; }

win::Backend& win::CurrentBackend() {
  if (!BackendInstalled()) {
    // A programming error with no sensible way on: windows would exist that nothing shows.
    std::fputs("No window-system back end is installed: install one before the first window.\n",
               stderr);
    std::abort();
  }
  return *win::detail::TheTable().backend;
}

LRESULT win::SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const win::detail::Window* w = win::detail::Find(window);
  if (w == nullptr || w->procedure == nullptr) return 0;
  return w->procedure(window, message, wParam, lParam);
}

BOOL win::PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (win::detail::Find(window) == nullptr) return FALSE;
  win::detail::TheTable().posted.push_back({window, message, wParam, lParam});
  CurrentBackend().MessagePosted();
  return TRUE;
}

void win::events::DeliverPostedMessages() {
  auto& posted = win::detail::TheTable().posted;
  // Only what was queued before this call, so that a handler that posts again cannot keep
  // the caller here for ever.
  std::size_t count = posted.size();
  while (count-- > 0 && !posted.empty()) {
    const win::detail::PostedMessage m = posted.front();
    posted.pop_front();
    SendMessage(m.window, m.message, m.wParam, m.lParam);
  }
}

LRESULT win::CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                            LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}
