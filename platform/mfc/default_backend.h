// The back end a program gets when it chooses none itself: what main() installs before the
// application object runs.
#pragma once

#include <string>

#pragma GCC visibility push(default)

namespace win {

// Installs the headless back end when TGC_BACKEND=headless is set, and the GTK back end
// otherwise. False, with nothing installed, when GTK cannot open a display: a desktop program
// has nowhere to show itself then, and showing nothing silently would look like success. Does
// nothing (true) when a back end is already installed (a test that drives the program installs
// its own before main()).
bool InstallDefaultBackend();

// Why GTK opened no display, for a message after InstallDefaultBackend failed, in the words of the
// variables that choose one: DISPLAY and WAYLAND_DISPLAY name the displays, GDK_BACKEND keeps GTK
// to the kinds it lists, and WAYLAND_DISPLAY names a socket in XDG_RUNTIME_DIR unless it is a
// path. Where the variables leave a display that GTK may try, it did not answer.
std::string MissingDisplayReason();

}  // namespace win

#pragma GCC visibility pop
