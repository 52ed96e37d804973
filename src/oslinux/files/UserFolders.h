#pragma once
// The user's folders, as the XDG base-directory rules give them. They stand in
// for the platform folders the agent was designed around:
//   Application Support -> $XDG_DATA_HOME   (default ~/.local/share)
//   Caches              -> $XDG_CACHE_HOME  (default ~/.cache)
//   Preferences         -> $XDG_CONFIG_HOME (default ~/.config)
// A variable that holds a relative path is ignored, as the XDG rules ask.

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::os {

// $HOME, else the password database's entry for this user; none when neither answers.
std::optional<std::filesystem::path> homeFolder();

std::optional<std::filesystem::path> applicationSupportFolder();
std::optional<std::filesystem::path> cachesFolder();
std::optional<std::filesystem::path> configFolder();

// The login name of the user running the agent; "" when the system cannot tell.
std::string loginName();

} // namespace vantrel::os
