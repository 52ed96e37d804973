#pragma once
// The agent's headless commands (`vantrelmenu <command> ...`): what the product
// does without a desktop, for terminals, scripts and status bars. Their
// definitions are the one command line that the front program and every part
// of the program parse.

#include "app/commandline/CommandRequests.h"

#include <functional>
#include <span>
#include <string_view>

namespace CLI {
class App;
}

namespace vantrel::cli {

// Once the parse is done: what it stored, as the command's request.
using RequestFromParse = std::function<CommandRequest()>;

struct HeadlessCommand {
    std::string_view name;
    std::string_view summary; // one line in `vantrelmenu --help`
    // Declares the command's arguments, subcommands and help on `command`. This
    // one definition gives the command's parsing, its usage line, its --help,
    // its completion and its manual page section.
    RequestFromParse (*define)(CLI::App& command);
};

// Every command, in the order help lists them.
std::span<const HeadlessCommand> headlessCommands();

} // namespace vantrel::cli
