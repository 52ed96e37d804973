#pragma once
// A settings domain: the file <config folder>/<domain>.conf in the INI format
// that QSettings keeps. Every reading of a settings file goes through here: the
// domain shared with the main application, which the agent only reads, and the
// agent's own standard settings (its switches and the UI kit's choices), which
// are written through SettingsFileWrite.h.

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::os {

class SettingsDomain {
public:
    // The domain named name; none when the name could leave the config folder
    // (empty, a slash, "." or ".."), or when there is no config folder.
    static std::optional<SettingsDomain> open(std::string_view name);

    // The agent's own standard settings (<config folder>/com.corvish.vantrelmenu.conf).
    static SettingsDomain standard();

    // The text stored under key; none when nothing or something other than a text is
    // stored, and when the file is no small regular file (SmallFileRead.h).
    std::optional<std::string> stringForKey(std::string_view key) const;
    // The same without the blanks around it, for a file a person may have edited.
    std::optional<std::string> trimmedStringForKey(std::string_view key) const;

    const std::string& filePath() const { return filePath_; }

private:
    explicit SettingsDomain(std::string filePath) : filePath_(std::move(filePath)) {}
    std::string filePath_;
};

} // namespace vantrel::os
