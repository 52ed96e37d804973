#pragma once
// `vantrelmenu ram release`: releases memory and prints the amount or the error.

#include "app/HeadlessCommands.h"

namespace vantrel::cli {

CommandRun defineRamCommand(CLI::App& command);

} // namespace vantrel::cli
