#pragma once
// `vantrelmenu ui`: the UI kit's language, theme and configuration file, and
// the user's choice of language and theme (the kit's own settings).

#include "app/HeadlessCommands.h"

namespace vantrel::cli {

CommandRun defineUIKitCommand(CLI::App& command);

} // namespace vantrel::cli
