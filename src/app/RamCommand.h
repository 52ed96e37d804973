#pragma once
// `vantrelmenu ram release`: releases memory and prints the amount or the error.

#include "app/HeadlessCommands.h"

namespace vantrel::cli {

int runRamCommand(Arguments arguments);

} // namespace vantrel::cli
