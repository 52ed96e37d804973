#pragma once
// The kit's own choices, kept in the agent's standard settings file
// (<config folder>/com.corvish.vantrelmenu.conf, INI, group [PlinthUI]):
//   Language   the interface language the user chose ("de", "pt-PT"); absent: follow the desktop
//   ThemeMode  "system", "light" or "dark"; absent or unknown: follow the system
//   PanelDesign "dashboard" or "classic": the panel the tray's popover shows;
//              absent or unknown: the dashboard
// Every read opens the file afresh so a choice made by another process is seen.
// Every store says whether it reached the disk: none, or what stopped it.

#include "oslinux/files/SettingsFileWrite.h"

#include <optional>
#include <string>
#include <string_view>

namespace plinth {

enum class ThemeMode { followSystem, light, dark };
enum class PanelDesign { dashboard, classic };

// The one mapping between the modes and their texts: "system", "light", "dark".
std::string_view themeModeName(ThemeMode mode);
// A mode's text in any case; none for any other text.
std::optional<ThemeMode> themeModeNamed(std::string_view name);

struct PlinthKitSettings {
    static std::optional<std::string> chosenLanguage();
    // An empty code forgets the choice.
    static std::optional<vantrel::os::SettingsWriteFailure> setChosenLanguage(std::string_view code);

    static ThemeMode themeMode();
    static std::optional<vantrel::os::SettingsWriteFailure> setThemeMode(ThemeMode mode);

    static PanelDesign panelDesign();
    static std::optional<vantrel::os::SettingsWriteFailure> setPanelDesign(PanelDesign design);

    // The settings file; empty when the user has no config folder.
    static std::string filePath();
};

} // namespace plinth
