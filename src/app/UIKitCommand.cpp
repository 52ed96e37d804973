#include "app/UIKitCommand.h"

#include "app/CommandDispatcher.h"
#include "app/UIConfigurationLoader.h"
#include "oslinux/files/Bundle.h"
#include "platform/PlinthUITools/PlinthKitSettings.h"
#include "platform/PlinthUITools/PlinthLocalization.h"
#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"
#include "platform/PlinthUITools/PlinthSwitchThemeHelper.h"

#include <cstdio>
#include <string>

namespace vantrel::cli {
namespace {

const char* modeName(plinth::ThemeMode mode)
{
    switch (mode) {
    case plinth::ThemeMode::followSystem:
        return "system";
    case plinth::ThemeMode::light:
        return "light";
    case plinth::ThemeMode::dark:
        return "dark";
    }
    return "system";
}

int show()
{
    const auto& theme = plinth::PlinthSwitchThemeHelper::defaultHelper();
    const auto name = chosenConfigurationName(UIConfigurationKit::plinthKit());
    const auto path = os::Bundle::mainBundle().pathForResource(name, "plist");
    std::printf("language: %s\n", plinth::PlinthSwitchLanguageHelper::getCurrentLanguage().c_str());
    std::printf("theme: %s (%s)\n", modeName(theme.themeMode()), theme.isDarkAppearance() ? "dark" : "light");
    std::printf("configuration: %s.plist%s\n", name.c_str(), path ? "" : " (missing)");
    std::printf("panel: %s\n",
                plinth::PlinthKitSettings::panelDesign() == plinth::PanelDesign::classic ? "classic" : "dashboard");
    std::printf("settings: %s\n", plinth::PlinthKitSettings::filePath().c_str());
    return path ? 0 : 1;
}

} // namespace

int runUIKitCommand(Arguments arguments)
{
    // Settings files and D-Bus want an application object; no display is needed.
    CommandDispatcher application;

    if (arguments.empty()) {
        return show();
    }
    const std::string& what = arguments[0];
    if (what == "language" && arguments.size() == 2) {
        const std::string code =
            arguments[1] == "system" ? std::string() : plinth::PlinthSwitchLanguageHelper::normalizedCode(arguments[1]);
        if (arguments[1] != "system" && code.empty()) {
            std::fprintf(stderr, "vantrelmenu ui: '%s' names no language\n", arguments[1].c_str());
            return 2;
        }
        plinth::PlinthSwitchLanguageHelper::setCurrentLanguage(code);
        return show();
    }
    if (what == "theme" && arguments.size() == 2) {
        const std::string& mode = arguments[1];
        if (mode != "system" && mode != "light" && mode != "dark") {
            std::fprintf(stderr, "vantrelmenu ui: the theme is system, light or dark\n");
            return 2;
        }
        plinth::PlinthSwitchThemeHelper::defaultHelper().setThemeMode(
            mode == "light" ? plinth::ThemeMode::light
                            : (mode == "dark" ? plinth::ThemeMode::dark : plinth::ThemeMode::followSystem));
        return show();
    }
    if (what == "panel" && arguments.size() == 2) {
        const std::string& design = arguments[1];
        if (design != "dashboard" && design != "classic") {
            std::fprintf(stderr, "vantrelmenu ui: the panel is dashboard or classic\n");
            return 2;
        }
        // Read when the popover is first shown: the next start of the agent shows it.
        plinth::PlinthKitSettings::setPanelDesign(design == "classic" ? plinth::PanelDesign::classic
                                                                      : plinth::PanelDesign::dashboard);
        return show();
    }
    if (what == "text" && arguments.size() == 2) {
        std::printf("%s\n", plinth::localizedString(arguments[1]).c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: vantrelmenu %.*s\n", static_cast<int>(kUIKitCommandUsage.size()),
                 kUIKitCommandUsage.data());
    return 2;
}

} // namespace vantrel::cli
