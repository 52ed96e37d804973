/*
 * Checks how the language helper turns locale names into the kit's language codes, which
 * environment variable picks the interface language, and that a language chosen through the
 * settings outranks the environment until it is cleared. Each test that reads the environment or
 * settings points XDG_CONFIG_HOME at a fresh temporary folder through ScopedRoots, so no stored
 * choice from another case or from the machine can reach it.
 */
#include "platform/PlinthUITools/PlinthKitSettings.h"
#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"

#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using plinth::PlinthSwitchLanguageHelper;

TEST(PlinthSwitchLanguageHelper, NormalizesLocaleNamesToTheKitsCodes)
{
    // Region, encoding and modifier parts are dropped, so de_DE.UTF-8 and de_AT@euro both give de.
    // Portugal is the one region kept, as pt-PT, whatever the case or separator and even behind a
    // script subtag, while pt_BR falls to plain pt. Names that are no language, such as C, POSIX,
    // digits, a whole word or a bare region, give the empty string.
    const std::map<std::string, std::string> cases{
        {"de", "de"},
        {"de_DE.UTF-8", "de"},
        {"de_AT@euro", "de"},
        {"pt_PT.UTF-8", "pt-PT"},
        {"pt-PT", "pt-PT"},
        {"pt_pt", "pt-PT"},
        {"pt_BR.UTF-8", "pt"},
        {"pt", "pt"},
        {"sr_RS@latin", "sr"},
        {"zh-Hans-CN", "zh"},
        {"pt-Latn-PT", "pt-PT"},
        {"AR_EG", "ar"},
        {"ru_RU.KOI8-R", "ru"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {"1234", ""},
        {"english", ""},
        {"_PT", ""},
    };
    // The name is streamed into the failure so a failing row names itself, since the map iterates
    // in key order, not in table order.
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(PlinthSwitchLanguageHelper::normalizedCode(name), expected) << name;
    }
}

struct LanguageSource {
    std::map<std::string, std::string> environment;
    std::string expected;
};

TEST(PlinthSwitchLanguageHelper, FollowsTheDesktopsFirstInterfaceLanguage)
{
    vantrel::testing::TemporaryFolder home;
    // The rows show the order: the first usable LANGUAGE entry (C is skipped, so C:pt_PT gives
    // pt-PT), then LC_ALL over LC_MESSAGES over LANG. A C locale, or nothing at all, falls back to
    // en.
    const std::vector<LanguageSource> cases{
        {{{"LANGUAGE", "it:en"}, {"LANG", "de_DE.UTF-8"}}, "it"},
        {{{"LANGUAGE", "C:pt_PT"}, {"LANG", "de_DE.UTF-8"}}, "pt-PT"},
        {{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "ru"},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{}, "en"},
    };
    for (const auto& source : cases) {
        auto environment = source.environment;
        environment["XDG_CONFIG_HOME"] = home.path().string();
        // Unset variables must not leak in from the machine running the test.
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            // try_emplace adds an empty value only where the case did not set the variable itself,
            // so the case's own values are kept.
            environment.try_emplace(variable, "");
        }
        vantrel::os::ScopedRoots roots({.environment = environment});
        EXPECT_EQ(PlinthSwitchLanguageHelper::getCurrentLanguage(), source.expected);
    }
}

TEST(PlinthSwitchLanguageHelper, TheUsersChoiceWinsUntilForgotten)
{
    vantrel::testing::TemporaryFolder home;
    vantrel::os::ScopedRoots roots({.environment = {{"XDG_CONFIG_HOME", home.path().string()},
                                                    {"LANGUAGE", ""},
                                                    {"LC_ALL", ""},
                                                    {"LC_MESSAGES", ""},
                                                    {"LANG", "de_DE.UTF-8"}}});

    // The choice is normalised before it is stored, so pt_PT is saved and read back as pt-PT,
    // ahead of LANG's de.
    PlinthSwitchLanguageHelper::setCurrentLanguage("pt_PT");
    EXPECT_EQ(PlinthSwitchLanguageHelper::getCurrentLanguage(), "pt-PT");
    EXPECT_EQ(plinth::PlinthKitSettings::chosenLanguage(), "pt-PT");

    // An empty choice forgets the stored one, and LANG's de_DE.UTF-8 decides again.
    PlinthSwitchLanguageHelper::setCurrentLanguage("");
    EXPECT_EQ(PlinthSwitchLanguageHelper::getCurrentLanguage(), "de");
}

TEST(PlinthKitSettings, ThemeModeDefaultsToFollowingTheSystem)
{
    vantrel::testing::TemporaryFolder home;
    vantrel::os::ScopedRoots roots({.environment = {{"XDG_CONFIG_HOME", home.path().string()}}});
    // A fresh config folder has no stored mode, so followSystem is the default; each set is read
    // straight back, ending on followSystem to show the default can also be stored.
    EXPECT_EQ(plinth::PlinthKitSettings::themeMode(), plinth::ThemeMode::followSystem);
    plinth::PlinthKitSettings::setThemeMode(plinth::ThemeMode::dark);
    EXPECT_EQ(plinth::PlinthKitSettings::themeMode(), plinth::ThemeMode::dark);
    plinth::PlinthKitSettings::setThemeMode(plinth::ThemeMode::light);
    EXPECT_EQ(plinth::PlinthKitSettings::themeMode(), plinth::ThemeMode::light);
    plinth::PlinthKitSettings::setThemeMode(plinth::ThemeMode::followSystem);
    EXPECT_EQ(plinth::PlinthKitSettings::themeMode(), plinth::ThemeMode::followSystem);
}

} // namespace
