#pragma once
// `vantrelmenu ui`: the UI kit's language, theme and configuration file, and
// the user's choice of language, theme and panel design (the kit's own settings).

#include "app/commandline/CommandRequests.h"

namespace vantrel::cli {

// Shows or stores the choice; the exit code.
int runUIKitCommand(const UIKitChoice& choice);

} // namespace vantrel::cli
