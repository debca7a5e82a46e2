/*
 * Runs a table of argument lists through HandleCommandLine, with string streams standing in for
 * the two outputs. No argument yields no status, help and version yield 0 with text on the first
 * stream, and the rest yield 2 with a message on the second.
 */
#include "platform/mfc/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/win/resources.h"

namespace {

TEST(HandleCommandLine, AnswersHelpAndVersionAndRefusesTheRest) {
  // Must come before the table runs, as the version and help answers are built from these strings.
  win::SetVersionResource({"Odo", "Counters that roll", "2.5.0.1"});
  struct Case {
    std::vector<const char*> argv;
    std::optional<int> status;
    const char* out;  // a line the output must hold; "" for no output
    const char* err;
  };
  // The first argument decides, so --help followed by --bogus still succeeds. Messages drop the
  // directory from argv[0].
  const Case cases[] = {
      {{"/usr/bin/odo"}, std::nullopt, "", ""},
      {{"/usr/bin/odo", "--version"}, 0, "Odo 2.5.0.1\n", ""},
      {{"odo", "--help"}, 0, "Usage: odo [--help | --version]\nCounters that roll.\n", ""},
      {{"odo", "--help", "--bogus"}, 0, "--version  print the version", ""},
      {{"./odo", "--bogus"}, 2, "", "odo: unknown option '--bogus'\nTry 'odo --help'"},
      {{"odo", "-h"}, 2, "", "unknown option '-h'"},
      {{"odo", "file.txt"}, 2, "", "odo: unexpected argument 'file.txt'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "no argument");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(win::HandleCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), out, err),
              c.status);
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    // Finding "" succeeds in any text, so silence needs its own check.
    EXPECT_EQ(out.str().empty(), std::string(c.out).empty());
    EXPECT_EQ(err.str().empty(), std::string(c.err).empty());
  }
}

}  // namespace
