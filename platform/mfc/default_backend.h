// The back end a program gets when it chooses none itself: what main() installs before the
// application object runs.
#pragma once

namespace win {

// Installs the headless back end when TGC_BACKEND=headless is set or no display can be
// opened, and the GTK back end otherwise. Does nothing when a back end is already installed
// (a test that drives the program installs its own before main()).
void InstallDefaultBackend();

}  // namespace win
