#include "platform/mfc/default_backend.h"

#include <cstdlib>
#include <string_view>

#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/headless/headless_backend.h"

void win::InstallDefaultBackend() {
  if (BackendInstalled()) return;
  const char* asked = std::getenv("TGC_BACKEND");
  if (asked == nullptr || std::string_view(asked) != "headless") {
    if (std::unique_ptr<Backend> gtk = gtk::GtkBackend::Create()) {
      InstallBackend(std::move(gtk));
      return;
    }
  }
  InstallBackend(std::make_unique<headless::HeadlessBackend>());
}
