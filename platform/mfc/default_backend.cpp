/*
 * Picks the back end from the environment and words the failure when no display opened.
 * MissingDisplayReason only reads variables and tries no connection, so its answer means something
 * only after InstallDefaultBackend has returned false.
 */
#include "platform/mfc/default_backend.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/headless/headless_backend.h"

bool win::InstallDefaultBackend() {
  if (BackendInstalled()) return true;
  const char* asked = std::getenv("TGC_BACKEND");
  if (asked != nullptr && std::string_view(asked) == "headless") {
    return InstallBackend(std::make_unique<headless::HeadlessBackend>());
  }
  std::unique_ptr<Backend> gtk = gtk::GtkBackend::Create();
  // The null test comes first, so a failed Create never reaches InstallBackend.
  return gtk != nullptr && InstallBackend(std::move(gtk));
}

namespace {

std::string_view Variable(const char* name) {
  // A string_view must not be built from null, so an unset variable reads as an empty one.
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Whether GDK_BACKEND, a comma-separated list of kinds or "*", lets GTK try this kind.
bool BackendAllows(std::string_view backends, std::string_view kind) {
  if (backends.empty()) return true;
  while (!backends.empty()) {
    // For "x11,wayland" and kind "wayland", the first pass sees "x11" and drops 4 characters; the
    // second finds no comma, and substr takes the rest.
    const size_t comma = backends.find(',');
    const std::string_view entry = backends.substr(0, comma);
    if (entry == kind || entry == "*") return true;
    if (comma == std::string_view::npos) break;
    backends.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

std::string win::MissingDisplayReason() {
  const std::string_view backends = Variable("GDK_BACKEND");
  std::string reasons;
  std::string unanswered;
  const auto add = [](std::string& list, std::string_view separator, const std::string& item) {
    list += (list.empty() ? "" : std::string(separator)) + item;
  };
  for (const auto& [name, kind] : {std::pair{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}}) {
    const std::string_view value = Variable(name);
    // Skipping empty values also keeps value.front() below valid.
    if (value.empty()) continue;
    const std::string named = std::string(name) + "=" + std::string(value);
    if (!BackendAllows(backends, kind)) {
      add(reasons, "; ", "GDK_BACKEND=" + std::string(backends) + " leaves out " + named);
    } else if (kind == std::string_view("wayland") && value.front() != '/' &&
               Variable("XDG_RUNTIME_DIR").empty()) {
      add(reasons, "; ", named + " is a socket in XDG_RUNTIME_DIR, which is not set");
    } else {
      add(unanswered, ", ", named);
    }
  }
  if (reasons.empty() && unanswered.empty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  // With DISPLAY=:0, WAYLAND_DISPLAY=wayland-0 and GDK_BACKEND=x11 the result is "GDK_BACKEND=x11
  // leaves out WAYLAND_DISPLAY=wayland-0; none answered at DISPLAY=:0".
  if (!unanswered.empty()) add(reasons, "; ", "none answered at " + unanswered);
  return reasons;
}
