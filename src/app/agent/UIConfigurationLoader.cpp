/*
 * Turns the interface language and theme into a plist name and hands that file from the main
 * bundle to a UIConfigurationKit. plinthKit binds the kit to the UI kit's language helper, theme
 * helper and adapter; the overload taking a kit lets other functions stand in for them. The name
 * is built from the language first, then the theme mode and, through the theme helper, the system
 * appearance.
 */
#include "app/agent/UIConfigurationLoader.h"

#include "Services/LogService.h"
#include "oslinux/files/Bundle.h"
#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"
#include "platform/PlinthUITools/PlinthSwitchThemeHelper.h"
#include "platform/PlinthUITools/PlinthUIAdapter.h"

#include <array>
#include <system_error>
#include <utility>

namespace vantrel {
namespace {

// Compared in this order, whole and case-sensitive; the first equal entry wins.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kBaseNames{{
    {"it", "VantrelUI_it"},
    {"nl", "VantrelUI_it"},
    {"pl", "VantrelUI_it"},
    {"pt-PT", "VantrelUI_it"},
    {"fr", "VantrelUI_min"},
    {"es", "VantrelUI_min"},
    {"de", "VantrelUI_min"},
    {"ar", "VantrelUI_min"},
    {"ru", "VantrelUI_ru"},
}};

} // namespace

UIConfigurationKit UIConfigurationKit::plinthKit()
{
    return {
        .currentLanguage = [] { return plinth::PlinthSwitchLanguageHelper::getCurrentLanguage(); },
        .themeMode = [] { return plinth::PlinthSwitchThemeHelper::defaultHelper().themeMode(); },
        .isDarkAppearance = [] { return plinth::PlinthSwitchThemeHelper::defaultHelper().systemAppearanceIsDark(); },
        .loadConfigurationFile =
            [](const std::filesystem::path& path) {
                plinth::PlinthUIAdapter::defaultAdapter().loadConfigurationFile(path);
            },
    };
}

std::string configurationBaseName(std::string_view language)
{
    // Nine entries are scanned in order; a regional code such as "pt-BR" or "it-IT" matches none
    // and gets the plain base name.
    for (const auto& [code, baseName] : kBaseNames) {
        if (language == code) {
            return std::string(baseName);
        }
    }
    return "VantrelUI";
}

bool loadUIConfiguration()
{
    return loadUIConfiguration(UIConfigurationKit::plinthKit());
}

std::string chosenConfigurationName(const UIConfigurationKit& kit)
{
    std::string name = configurationBaseName(kit.currentLanguage());
    // isDarkAppearance goes in as the callable, not its result. Italian with a dark theme gives
    // "VantrelUI_it_Dark".
    if (plinth::PlinthSwitchThemeHelper::isDark(kit.themeMode(), kit.isDarkAppearance)) {
        name += "_Dark";
    }
    return name;
}

bool loadUIConfiguration(const UIConfigurationKit& kit)
{
    const std::string name = chosenConfigurationName(kit);
    const auto path = os::Bundle::mainBundle().pathForResource(name, "plist");
    std::error_code error;
    // The error_code keeps exists from throwing; a path that cannot be checked counts as missing
    // and is logged as not found.
    if (path && std::filesystem::exists(*path, error)) {
        logDebug("UI Config " + name + " was loading ...");
        kit.loadConfigurationFile(*path);
        return true;
    }
    logError(name + ".plist was not found in the directory.");
    return false;
}

} // namespace vantrel
