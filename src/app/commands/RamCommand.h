#pragma once
// `vantrelmenu ram release`: releases memory and prints the amount or the error.

#include "app/commandline/CommandRequests.h"

namespace vantrel::cli {

// Releases memory and prints the amount; the exit code.
int runRamCommand(const RamRequest& request);

} // namespace vantrel::cli
