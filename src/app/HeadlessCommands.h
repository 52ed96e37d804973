#pragma once
// The agent's headless commands (`vantrelmenu <command> ...`): what the product
// does without a desktop, for terminals, scripts and status bars.
// Each returns the process exit code: 0 worked, 1 failed, 2 bad arguments.

#include <span>
#include <string>
#include <string_view>

namespace vantrel::cli {

using Arguments = std::span<const std::string>;

struct HeadlessCommand {
    std::string_view name;
    std::string_view usage; // shown by `vantrelmenu help`
    int (*run)(Arguments arguments);
};

// Every command, in the order help lists them.
std::span<const HeadlessCommand> headlessCommands();

} // namespace vantrel::cli
