/*
 * Defines `ram release` and returns the closure that runs it through the commands module, giving
 * exit code 1 when that module is not there.
 */
#include "app/RamCommand.h"

#include "app/modules/ModuleLoader.h"

#include <CLI/CLI.hpp>

namespace vantrel::cli {

CommandRun defineRamCommand(CLI::App& command)
{
    // `release` is the only subcommand and one is required, so reaching the closure means it was
    // chosen.
    command.require_subcommand(1);
    command.add_subcommand("release", "drop the page cache and compact memory; prints how much was freed");
    return [] {
        const auto* module = modules::commandsModule();
        return module != nullptr ? module->releaseMemory() : 1;
    };
}

} // namespace vantrel::cli
