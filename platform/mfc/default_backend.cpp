#include "platform/mfc/default_backend.h"

#include <cstdlib>
#include <string_view>

#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/headless/headless_backend.h"

bool win::InstallDefaultBackend() {
  if (BackendInstalled()) return true;
  const char* asked = std::getenv("TGC_BACKEND");
  if (asked != nullptr && std::string_view(asked) == "headless") {
    return InstallBackend(std::make_unique<headless::HeadlessBackend>());
  }
  std::unique_ptr<Backend> gtk = gtk::GtkBackend::Create();
  return gtk != nullptr && InstallBackend(std::move(gtk));
}
