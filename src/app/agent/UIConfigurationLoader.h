#pragma once
// Chooses the UI configuration file for the current interface language and
// theme, and hands it to the UI kit. Runs at launch, and when the classic
// panel's view loads.

#include "platform/PlinthUITools/PlinthKitSettings.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

// What the loader asks of the UI kit, in the order it asks.
struct UIConfigurationKit {
    std::function<std::string()> currentLanguage;
    std::function<plinth::ThemeMode()> themeMode;
    std::function<bool()> isDarkAppearance; // the system's appearance, asked only when the mode follows it
    std::function<void(const std::filesystem::path&)> loadConfigurationFile;

    // The kit itself: its language helper, its theme helper and its adapter.
    static UIConfigurationKit plinthKit();
};

// "VantrelUI", "VantrelUI_it", "VantrelUI_min" or "VantrelUI_ru" for a language code.
std::string configurationBaseName(std::string_view language);

// The file's name without extension: the language's base name, with "_Dark"
// when the theme is dark (asks the kit as loadUIConfiguration does).
std::string chosenConfigurationName(const UIConfigurationKit& kit);

// Picks the file in the main bundle's resources and hands it to the kit; logs
// the choice (debug) or the missing file (error). Nothing reaches the kit when
// the file is missing. True when a file was handed over.
bool loadUIConfiguration();
bool loadUIConfiguration(const UIConfigurationKit& kit);

} // namespace vantrel
