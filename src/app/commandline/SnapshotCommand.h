#pragma once
// `vantrelmenu snapshot`: the dashboard's figures, once or repeatedly, as text or JSON.

#include "app/HeadlessCommands.h"

namespace vantrel::cli {

CommandRun defineSnapshot(CLI::App& command);

} // namespace vantrel::cli
