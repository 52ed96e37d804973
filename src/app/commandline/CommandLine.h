#pragma once
// The agent's command line: every headless command's definition put together
// into one parser, which gives `--help` at each level, `--version`, one form of
// error (exit status 2) and the bash completion script.

namespace vantrel::cli {

// Parses the arguments, runs the chosen command and returns the exit code.
int runCommandLine(int argc, const char* const* argv);

} // namespace vantrel::cli
