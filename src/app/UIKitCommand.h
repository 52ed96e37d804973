#pragma once
// `vantrelmenu ui`: the UI kit's language, theme and configuration file, and
// the user's choice of language, theme and panel design (the kit's own settings).

#include "app/HeadlessCommands.h"

namespace vantrel::cli {

int runUIKitCommand(Arguments arguments);

inline constexpr std::string_view kUIKitCommandUsage =
    "ui [language <code|system> | theme <system|light|dark> | panel <dashboard|classic> | text <key>]";

} // namespace vantrel::cli
