// The back end a program gets when it chooses none itself: what main() installs before the
// application object runs.
#pragma once

#pragma GCC visibility push(default)

namespace win {

// Installs the headless back end when TGC_BACKEND=headless is set, and the GTK back end
// otherwise. False, with nothing installed, when GTK cannot open a display: a desktop program
// has nowhere to show itself then, and showing nothing silently would look like success. Does
// nothing (true) when a back end is already installed (a test that drives the program installs
// its own before main()).
bool InstallDefaultBackend();

}  // namespace win

#pragma GCC visibility pop
