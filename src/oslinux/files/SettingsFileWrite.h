#pragma once
// Changing one key of a settings file in the INI format that QSettings keeps,
// and knowing whether the change reached the disk. QSettings writes a new file
// beside the old one and renames it over, so a failed write leaves the old file
// as it was; the failure is then told with the file and what stopped it.

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::os {

struct SettingsWriteFailure {
    std::string filePath; // empty when there is no config folder to write in
    std::string reason;   // what the system said, e.g. "Read-only file system"
};

// Stores text under key (a "Group/Key" path), or removes the key when text is
// none. None when the file on disk holds the change.
std::optional<SettingsWriteFailure> writeSettingText(const std::string& filePath, std::string_view key,
                                                     std::optional<std::string_view> text);

// The one-line message for a failure: "could not save the setting to PATH: REASON".
std::string describeSettingsWriteFailure(const SettingsWriteFailure& failure);

} // namespace vantrel::os
