#pragma once
// A program run through the shell as a user runs it, for tests that check what
// a command prints and how it ends.

#include <string>

namespace vantrel::testing {

struct CommandRun {
    int exitCode = -1;  // -1 when the shell could not start or the command did not exit by itself
    std::string output; // standard output; the command line redirects standard error where it wants it
};

CommandRun runCommand(const std::string& shellCommand);

} // namespace vantrel::testing
