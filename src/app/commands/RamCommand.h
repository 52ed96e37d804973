#pragma once
// `vantrelmenu ram release`: releases memory and prints the amount or the error.

#include "app/HeadlessCommands.h"

namespace vantrel::cli {

CommandRun defineRamCommand(CLI::App& command);

// Releases memory and prints the amount (in the commands module); the exit code.
int releaseMemory();

} // namespace vantrel::cli
