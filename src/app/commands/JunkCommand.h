#pragma once
// `vantrelmenu junk scan [--json]`: the junk in the user's junk folders, per folder and in total.
// `vantrelmenu junk clean [--yes]`: scans, shows what it will delete, asks, and deletes.

#include "app/HeadlessCommands.h"

namespace vantrel::cli {

CommandRun defineJunkCommand(CLI::App& command);

// Carried out in the commands module; each returns the exit code.
int scanJunk(bool json);
int cleanJunk(bool assumeYes);

} // namespace vantrel::cli
