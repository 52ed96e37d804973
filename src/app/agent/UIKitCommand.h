#pragma once
// `vantrelmenu ui`: the UI kit's language, theme and configuration file, and
// the user's choice of language, theme and panel design (the kit's own settings).

#include "app/HeadlessCommands.h"
#include "app/modules/CommandRequests.h"

namespace vantrel::cli {

CommandRun defineUIKitCommand(CLI::App& command);

// Shows or stores the choice (in the desktop module, with the UI kit); the exit code.
int runUIKitCommand(const UIKitChoice& choice);

} // namespace vantrel::cli
