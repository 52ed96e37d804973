#include "app/JunkCommand.h"

#include "app/modules/ModuleLoader.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace vantrel::cli {

CommandRun defineJunkCommand(CLI::App& command)
{
    // Exactly one of scan or clean must be chosen, so the closure can treat anything but scan as
    // clean.
    command.require_subcommand(1);
    // The flags are bound to shared booleans because the closure outlives this function and reads
    // the parsed values only when it runs.
    auto json = std::make_shared<bool>(false);
    auto assumeYes = std::make_shared<bool>(false);
    auto* scan = command.add_subcommand("scan", "show the junk per folder and in total");
    scan->add_flag("--json", *json, "one JSON object: every folder's files and bytes, and the totals");
    auto* clean =
        command.add_subcommand("clean", "scan, show the totals, ask, and delete; exit 0 only if every file went");
    clean->add_flag("--yes", *assumeYes, "delete without asking");
    return [json, assumeYes, scan] {
        const auto* module = modules::commandsModule();
        // Exit code 1 when the commands module cannot be loaded.
        if (module == nullptr) {
            return 1;
        }
        return scan->parsed() ? module->scanJunk(*json) : module->cleanJunk(*assumeYes);
    };
}

} // namespace vantrel::cli
