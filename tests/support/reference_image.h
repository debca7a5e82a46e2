// Whole pictures compared with reference PNGs, as cairo's own tests compare theirs: a picture
// matches when no channel of any pixel differs by more than a small tolerance, and a picture
// that does not match leaves itself and a picture of where it differs for a person to look at.
#pragma once

#include <string>

#include "tests/support/canvas.h"

namespace tgc_test {

// Compares the canvas with <folder>/<name>.png, every channel of every pixel within
// `tolerance`. On a difference it writes <name>-actual.png and <name>-diff.png (the differing
// pixels in red over a pale copy of the reference) into the working folder and names them in
// the failure.
void ExpectMatchesReference(const Canvas& canvas, const std::string& folder,
                            const std::string& name, int tolerance = 8);

}  // namespace tgc_test
