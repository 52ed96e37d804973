#pragma once
// The agent's command line: every headless command's definition put together
// into one parser, which gives `--help` at each level, `--version`, one form of
// error (exit status 2), the bash completion script and the manual page. The
// front program and each part parse it alike.

#include "app/commandline/CommandRequests.h"

#include <variant>

namespace vantrel::cli {

// The command the arguments ask for, or the exit code where the parse has
// already answered (help, the version, the completion, the manual page, an error).
using ParsedCommandLine = std::variant<int, CommandRequest>;

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace vantrel::cli
