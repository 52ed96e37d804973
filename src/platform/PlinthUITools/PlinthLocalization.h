#pragma once
// Display texts by localization key. Texts live in Qt Linguist files, one per
// language, compiled into the main bundle's Resources/Localizations/
// (VantrelMenu_<code>.qm, "pt-PT" as pt_PT), all under the context "Localizable"
// with the key as the source text. A key missing from the current language
// falls back to English, then to the key itself. Qt Core only.

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plinth {

// The text of key in the current interface language (PlinthSwitchLanguageHelper).
std::string localizedString(std::string_view key);

// The same as a Qt text, for the widgets that show it.
QString localizedText(std::string_view key);

// The text of key in the given language, with the same fallbacks.
std::string localizedString(std::string_view key, std::string_view language);

// The folder the compiled texts are read from.
std::filesystem::path localizationsFolder();

// The codes of the languages whose texts are shipped ("ar", "pt-PT", ...), sorted.
std::vector<std::string> shippedLanguages();

// Whether the language is written right to left ("ar", "he", "fa", "ur").
bool isRightToLeftLanguage(std::string_view language);

} // namespace plinth
