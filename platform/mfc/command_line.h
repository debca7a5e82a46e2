// The program's command line, read before anything else runs. The program takes no arguments
// of its own; --help and --version answer and end it, and anything else is a mistake that ends
// it with a message instead of being ignored.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#pragma GCC visibility push(default)

namespace win {

// Empty when the program is to run. Otherwise the status to exit with, once the help (--help),
// the version (--version) or a complaint has been written: 0 after an answer, 2 after a
// mistake. The texts come from the program's version record.
std::optional<int> HandleCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);

// The name the program was started by, without its folder, for its messages.
std::string ProgramName(int argc, const char* const* argv);

}  // namespace win

#pragma GCC visibility pop
