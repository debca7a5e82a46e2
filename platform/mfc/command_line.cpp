/*
 * Turns the argument vector into an exit status or, when empty, leave to run. The loop returns in
 * its first pass whatever it finds, so only argv[1] decides: "--help x" prints the help and gives
 * 0, while "x --help" gives 2.
 */
#include "platform/mfc/command_line.h"

#include <string>
#include <string_view>

#include "platform/win/resources.h"

namespace {

constexpr int kUsageError = 2;

void WriteHelp(std::ostream& out, const std::string& name) {
  out << "Usage: " << name << " [--help | --version]\n";
  // The description line is left out when there is no version record; the rest of the help does
  // not depend on it.
  if (const win::VersionResource* version = win::FindVersionResource()) {
    out << version->fileDescription << ".\n";
  }
  out << "\n"
         "Options:\n"
         "  --help     print this help and exit\n"
         "  --version  print the version and exit\n"
         "\n"
         "Environment:\n"
         "  DISPLAY, WAYLAND_DISPLAY  the display the window opens on\n"
         "  TGC_BACKEND=headless      run with no display, showing nothing (for tests)\n";
}

void WriteVersion(std::ostream& out, const std::string& name) {
  const win::VersionResource* version = win::FindVersionResource();
  if (version == nullptr) {
    out << name << "\n";
    return;
  }
  out << version->productName << " " << version->productVersion << "\n";
}

}  // namespace

std::string win::ProgramName(int argc, const char* const* argv) {
  if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0') {
    const std::string_view path = argv[0];
    // With no slash, find_last_of gives npos and adding 1 wraps to 0, so "prog" stays whole;
    // "/usr/bin/prog" gives "prog".
    return std::string(path.substr(path.find_last_of('/') + 1));
  }
  const VersionResource* version = FindVersionResource();
  return version != nullptr ? version->productName : "program";
}

std::optional<int> win::HandleCommandLine(int argc, const char* const* argv, std::ostream& out,
                                          std::ostream& err) {
  const std::string name = ProgramName(argc, argv);
  for (int i = 1; i < argc; ++i) {
    // A null entry reads as an empty argument and so ends as an unexpected one.
    const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    if (argument == "--help") {
      WriteHelp(out, name);
      return 0;
    }
    if (argument == "--version") {
      WriteVersion(out, name);
      return 0;
    }
    err << name << ": "
        << (argument.starts_with('-') ? "unknown option '" : "unexpected argument '") << argument
        << "'\nTry '" << name << " --help' for more information.\n";
    return kUsageError;
  }
  return std::nullopt;
}
