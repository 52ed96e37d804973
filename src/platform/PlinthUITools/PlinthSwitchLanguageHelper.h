#pragma once
// The interface language the kit speaks, as the codes the rest of the agent
// compares: a bare lower-case language code ("de", "ru", "en"), with the region
// kept only where the kit ships a regional variant ("pt-PT"). Qt Core only, so
// code that never shows a widget (usage reporting) can ask too.

#include "oslinux/files/SettingsFileWrite.h"

#include <optional>
#include <string>
#include <string_view>

namespace plinth {

class PlinthSwitchLanguageHelper {
public:
    // The user's choice in the kit's settings when there is one, else the
    // desktop's first interface language (LANGUAGE, then LC_ALL, LC_MESSAGES,
    // LANG, as gettext and Qt read them); "en" when nothing names one.
    static std::string getCurrentLanguage();

    // Stores the user's choice; an empty code goes back to following the desktop.
    // None once it is on disk, else what stopped it.
    static std::optional<vantrel::os::SettingsWriteFailure> setCurrentLanguage(std::string_view code);

    // The kit's code for a locale name ("pt_PT.UTF-8@euro" -> "pt-PT",
    // "pt-BR" -> "pt", "de_AT" -> "de"); empty when the name names no language
    // ("", "C", "POSIX", garbage).
    static std::string normalizedCode(std::string_view localeName);
};

} // namespace plinth
