/*
 * Reads and writes the kit's language, theme mode and panel design as text under fixed keys in the
 * standard settings domain. Compile-time tables map the two enums to and from their names. Readers
 * fall back to a default when a key is missing or names no known value. Writers go through
 * writeSettingText at the domain's file path and return whatever failure it reports.
 */
#include "platform/PlinthUITools/PlinthKitSettings.h"

#include "oslinux/files/SettingsDomain.h"
#include "oslinux/text/EnumNames.h"

#include <utility>

namespace plinth {
namespace {

constexpr auto kLanguageKey = "PlinthUI/Language";
constexpr auto kThemeModeKey = "PlinthUI/ThemeMode";
constexpr auto kPanelDesignKey = "PlinthUI/PanelDesign";

std::optional<std::string> readText(const char* key)
{
    return vantrel::os::SettingsDomain::standard().trimmedStringForKey(key);
}

// An empty text removes the key.
std::optional<vantrel::os::SettingsWriteFailure> writeText(const char* key, std::string_view text)
{
    return vantrel::os::writeSettingText(PlinthKitSettings::filePath(), key,
                                         text.empty() ? std::nullopt : std::optional(text));
}

constexpr auto kThemeModeNames = vantrel::os::text::enumNames<ThemeMode>({
    {ThemeMode::followSystem, "system"},
    {ThemeMode::light, "light"},
    {ThemeMode::dark, "dark"},
});
static_assert(kThemeModeNames.coversUpTo(ThemeMode::dark));

constexpr auto kPanelDesignNames = vantrel::os::text::enumNames<PanelDesign>({
    {PanelDesign::dashboard, "dashboard"},
    {PanelDesign::classic, "classic"},
});
static_assert(kPanelDesignNames.coversUpTo(PanelDesign::classic));

} // namespace

std::string_view themeModeName(ThemeMode mode)
{
    return kThemeModeNames.name(mode);
}

std::optional<ThemeMode> themeModeNamed(std::string_view name)
{
    // Case is ignored, so "Dark" gives dark; an unknown name gives nullopt.
    return kThemeModeNames.namedIgnoringCase(name);
}

std::string PlinthKitSettings::filePath()
{
    return vantrel::os::SettingsDomain::standard().filePath();
}

std::optional<std::string> PlinthKitSettings::chosenLanguage()
{
    auto text = readText(kLanguageKey);
    // A stored empty text counts as no choice, the same as a missing key.
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<vantrel::os::SettingsWriteFailure> PlinthKitSettings::setChosenLanguage(std::string_view code)
{
    return writeText(kLanguageKey, code);
}

ThemeMode PlinthKitSettings::themeMode()
{
    const auto text = readText(kThemeModeKey);
    // A missing key or an unknown name such as "sepia" both give followSystem.
    return text ? themeModeNamed(*text).value_or(ThemeMode::followSystem) : ThemeMode::followSystem;
}

std::optional<vantrel::os::SettingsWriteFailure> PlinthKitSettings::setThemeMode(ThemeMode mode)
{
    // Following the system is the absence of a choice.
    return writeText(kThemeModeKey, mode == ThemeMode::followSystem ? std::string_view() : themeModeName(mode));
}

PanelDesign PlinthKitSettings::panelDesign()
{
    const auto text = readText(kPanelDesignKey);
    // As with the theme, an unreadable or unknown design falls back to dashboard.
    return text ? kPanelDesignNames.namedIgnoringCase(*text).value_or(PanelDesign::dashboard) : PanelDesign::dashboard;
}

std::optional<vantrel::os::SettingsWriteFailure> PlinthKitSettings::setPanelDesign(PanelDesign design)
{
    // Unlike the theme mode, every design is written by name, including the default dashboard, so
    // the key is never removed here.
    return writeText(kPanelDesignKey, kPanelDesignNames.name(design));
}

} // namespace plinth
