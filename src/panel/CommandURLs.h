#pragma once
// The main application's command URLs: its URL scheme, "://run?" and the command.

#include "Services/identity/AgentIdentifiers.h"

#include <string>
#include <string_view>

namespace vantrel::panel {

// The URL that asks the main application for command ("main", "about", ...).
inline std::string commandURL(std::string_view command)
{
    return std::string(identifiers::mainAppURLScheme) + "://run?" + std::string(command);
}

inline const std::string kMainCommandURL = commandURL("main");
inline const std::string kJunkScanCommandURL = commandURL("junkscan");
inline const std::string kAboutCommandURL = commandURL("about");
inline const std::string kFeedbackCommandURL = commandURL("feedback");
inline const std::string kPreferenceCommandURL = commandURL("preference");

} // namespace vantrel::panel
