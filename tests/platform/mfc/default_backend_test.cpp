/*
 * Sets four environment variables for each row of a table and compares the whole explanation
 * MissingDisplayReason gives for GTK finding no display.
 */
#include "platform/mfc/default_backend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace {

TEST(MissingDisplayReason, NamesTheVariableThatKeptGtkFromADisplay) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* backend;
    const char* runtime;
    const char* reason;
  };
  // GDK_BACKEND decides which display variables count: one it leaves out is reported as such,
  // while a list naming both backends or "*" leaves out neither. A bare Wayland name needs
  // XDG_RUNTIME_DIR, but an absolute path does not.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "/run/user/0", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {":5", nullptr, nullptr, nullptr, "none answered at DISPLAY=:5"},
      {":5", "wayland-0", nullptr, "/run/user/0",
       "none answered at DISPLAY=:5, WAYLAND_DISPLAY=wayland-0"},
      {nullptr, "wayland-0", "x11", "/run/user/0",
       "GDK_BACKEND=x11 leaves out WAYLAND_DISPLAY=wayland-0"},
      {":5", "wayland-0", "wayland", "/run/user/0",
       "GDK_BACKEND=wayland leaves out DISPLAY=:5; none answered at WAYLAND_DISPLAY=wayland-0"},
      {nullptr, "wayland-0", "x11,wayland", "/run/user/0",
       "none answered at WAYLAND_DISPLAY=wayland-0"},
      {nullptr, "wayland-0", "*", nullptr,
       "WAYLAND_DISPLAY=wayland-0 is a socket in XDG_RUNTIME_DIR, which is not set"},
      {nullptr, "/tmp/wayland-0", nullptr, nullptr,
       "none answered at WAYLAND_DISPLAY=/tmp/wayland-0"},
  };
  const auto set = [](const char* name, const char* value) {
    // Null removes the variable, which is not the same as setting it empty. The environment
    // outlives each pass, so all four are written every time, or a value from the previous row
    // would leak into the next.
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    set("DISPLAY", c.display);
    set("WAYLAND_DISPLAY", c.wayland);
    set("GDK_BACKEND", c.backend);
    set("XDG_RUNTIME_DIR", c.runtime);
    EXPECT_EQ(win::MissingDisplayReason(), c.reason);
  }
}

}  // namespace
