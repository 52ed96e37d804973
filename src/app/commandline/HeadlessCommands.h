#pragma once
// The agent's headless commands (`vantrelmenu <command> ...`): what the product
// does without a desktop, for terminals, scripts and status bars.
// Each returns the process exit code: 0 worked, 1 failed, 2 bad arguments.

#include <functional>
#include <span>
#include <string_view>

namespace CLI {
class App;
}

namespace vantrel::cli {

// Runs a command whose arguments are parsed; its exit code.
using CommandRun = std::function<int()>;

struct HeadlessCommand {
    std::string_view name;
    std::string_view summary; // one line in `vantrelmenu --help`
    // Declares the command's arguments, subcommands and help on `command`; the
    // returned function runs it with what the parse stored. This one definition
    // gives the command's parsing, its usage line, its --help and its completion.
    CommandRun (*define)(CLI::App& command);
};

// Every command, in the order help lists them.
std::span<const HeadlessCommand> headlessCommands();

} // namespace vantrel::cli
