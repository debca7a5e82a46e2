#include "platform/win/backend.h"

#include <cstdlib>
#include <string_view>

#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/headless/headless_backend.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window_table.h"

namespace win {
namespace {

std::unique_ptr<Backend>& Installed() {
  static std::unique_ptr<Backend> backend;
  return backend;
}

std::unique_ptr<Backend> ChooseBackend() {
  // TGC_BACKEND=headless, or no display, asks for the headless back end.
  const char* asked = std::getenv("TGC_BACKEND");
  if (asked == nullptr || std::string_view(asked) != "headless") {
    if (std::unique_ptr<Backend> gtk = gtk::GtkBackend::Create()) return gtk;
  }
  return std::make_unique<headless::HeadlessBackend>();
}

}  // namespace

bool InstallBackend(std::unique_ptr<Backend> backend) {
  if (Installed() || backend == nullptr || detail::AnyWindowBesidesDesktop()) return false;
  Installed() = std::move(backend);
  return true;
}

Backend& CurrentBackend() {
  if (!Installed()) Installed() = ChooseBackend();
  return *Installed();
}

void events::ContextMenuRequested(HWND window, POINT screen) {
  if (!IsWindow(window)) return;
  SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
              MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

void events::MenuCommand(HWND window, UINT id) { SendMessage(window, WM_SYSCOMMAND, id, 0); }

void events::CloseRequested(HWND window) { SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void events::IconicChanged(HWND window, bool iconic) {
  detail::Window* w = detail::Find(window);
  if (w == nullptr || ((w->style & WS_MINIMIZE) != 0) == iconic) return;
  if (iconic) {
    w->style |= WS_MINIMIZE;
  } else {
    w->style &= ~WS_MINIMIZE;
  }
  detail::UpdateSystemMenu(*w);
  InvalidateRect(window, nullptr, TRUE);
}

}  // namespace win
