/*
 * Checks the resources shipped in the main bundle: every style and colour key the panels look up
 * resolves in each of the eight UI configuration files, the files named as dark really have dark
 * surfaces and readable text, and every listed localisation key has a real text in every shipped
 * language. The last two tests swap in a fixture bundle through ScopedRoots to pin down the lookup
 * order of localizedString. That order is the language's own table, then English, then the key
 * itself.
 */
#include "platform/PlinthUITools/PlinthLocalization.h"
#include "platform/PlinthUITools/PlinthStyleKeys.h"
#include "platform/PlinthUITools/UIConfiguration.h"

#include "oslinux/files/Bundle.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each light file has a _Dark twin, and the dark test below judges darkness from that suffix
// alone, so any new dark file must keep it.
const std::vector<std::string> kConfigurationFiles{"VantrelUI",         "VantrelUI_Dark",   "VantrelUI_it",
                                                   "VantrelUI_it_Dark", "VantrelUI_min",    "VantrelUI_min_Dark",
                                                   "VantrelUI_ru",      "VantrelUI_ru_Dark"};

// Only the keys listed here are checked in every shipped language; a key the menus use but left
// out of this list is not tested.
const std::vector<std::string> kLocalizationKeys{"menu_cpu_load_label",
                                                 "menu_cpu_temp_label",
                                                 "menu_network_label",
                                                 "menu_ram_label",
                                                 "menu_open_app_label",
                                                 "menu_about_vantrel_label",
                                                 "menu_provide_feedback_label",
                                                 "menu_preference_label",
                                                 "menu_quit_label",
                                                 "menu_junk_files_calculate_label",
                                                 "menu_memory_usage_label",
                                                 "menu_clean_label",
                                                 "menu_junk_files_label",
                                                 "tips_pop_preference_label",
                                                 "cleaning_title",
                                                 "clean_done_title",
                                                 "menu_clean_junk_files_label",
                                                 "menu_detail_no_sensor_label",
                                                 "menu_detail_temperatures_label",
                                                 "menu_detail_fans_label",
                                                 "menu_detail_fan_speed_label",
                                                 "menu_detail_drive_temperature_label",
                                                 "menu_detail_disk_processes_label",
                                                 "menu_detail_peripherals_label",
                                                 "menu_detail_level_full_label",
                                                 "menu_detail_level_high_label",
                                                 "menu_detail_level_normal_label",
                                                 "menu_detail_level_low_label",
                                                 "menu_detail_level_critical_label",
                                                 "menu_detail_level_unknown_label",
                                                 "menu_alert_battery_low_title",
                                                 "menu_alert_battery_low_body",
                                                 "menu_alert_cpu_hot_title",
                                                 "menu_alert_cpu_hot_body",
                                                 "menu_alert_memory_title",
                                                 "menu_alert_memory_body",
                                                 "menu_alert_storage_title",
                                                 "menu_alert_storage_body",
                                                 "menu_detail_cores_range_label"};

TEST(ShippedConfiguration, EveryKeyThePanelsUseResolvesInAllEightFiles)
{
    const auto bundle = vantrel::os::Bundle::mainBundle();
    for (const auto& name : kConfigurationFiles) {
        SCOPED_TRACE(name);
        const auto path = bundle.pathForResource(name, "plist");
        // ASSERT returns from the whole test, so one missing file stops the files after it from
        // being checked; the bundle root is printed to show where the lookup searched.
        ASSERT_TRUE(path) << "not in " << bundle.root();
        const auto result = plinth::readUIConfiguration(*path);
        // On a parse failure the reader's error text is printed, and the empty configuration is
        // never dereferenced.
        ASSERT_TRUE(result.configuration) << result.error;
        const auto& configuration = *result.configuration;
        for (const auto& key : plinth::keys::frameKeys) {
            const auto* style = configuration.style(key);
            ASSERT_NE(style, nullptr) << key;
            // A frame style must give both width and height, just as a text style below must give
            // both a font size and a text colour.
            EXPECT_TRUE(style->width && style->height) << key;
        }
        for (const auto& key : plinth::keys::textKeys) {
            const auto* style = configuration.style(key);
            ASSERT_NE(style, nullptr) << key;
            EXPECT_TRUE(style->fontSize && style->textColor) << key;
        }
        for (const auto& key : plinth::keys::colorKeys) {
            EXPECT_NE(configuration.color(key), nullptr) << key;
        }
        // The circle gauge is looked up by its name rather than through a key list, and it must
        // carry a progress colour.
        const auto* gauge = configuration.style("PlinthCircleProcessView");
        ASSERT_NE(gauge, nullptr);
        EXPECT_TRUE(gauge->progressColor);
    }
}

// Perceived lightness, 0 to 255.
double lightness(const plinth::Rgba& color)
{
    // The weights add up to 1, so channels of 0 to 255 stay within 0 to 255: white gives 255, and
    // a grey of 100, 100, 100 gives 100.
    return 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue;
}

TEST(ShippedConfiguration, DarkFilesCarryDarkSurfacesAndLightText)
{
    const auto bundle = vantrel::os::Bundle::mainBundle();
    for (const auto& name : kConfigurationFiles) {
        SCOPED_TRACE(name);
        const auto configuration = plinth::readUIConfiguration(*bundle.pathForResource(name, "plist")).configuration;
        ASSERT_TRUE(configuration);
        // Darkness is taken from the name alone: a file ending in _Dark must have a surface
        // lightness below 128, and every other file one of 128 or more.
        const bool dark = name.ends_with("_Dark");
        const auto surface = *configuration->style("PlinthPopupMenuView")->backgroundColor;
        const auto text = *configuration->style("PlinthPopupMenuCardValueLabel")->textColor;
        EXPECT_EQ(lightness(surface) < 128, dark);
        // Readable: a clear distance between text and the card under it.
        const auto card = *configuration->style("PlinthPopupMenuCardView")->backgroundColor;
        // The two must be more than 120 apart in either direction. White text on a card of
        // lightness 100 passes with 155, while a grey of 128 on the same card fails with 28.
        EXPECT_GT(std::abs(lightness(text) - lightness(card)), 120);
    }
}

TEST(ShippedLocalization, EveryKeyHasATextInEveryShippedLanguage)
{
    // The list must hold at least these ten codes, and every further language it returns is
    // checked below as well.
    const auto languages = plinth::shippedLanguages();
    for (const char* required : {"en", "it", "nl", "pl", "pt-PT", "fr", "es", "de", "ar", "ru"}) {
        EXPECT_NE(std::find(languages.begin(), languages.end(), required), languages.end()) << required;
    }
    for (const auto& language : languages) {
        for (const auto& key : kLocalizationKeys) {
            const auto text = plinth::localizedString(key, language);
            // Empty text and the key echoed back both fail, because the key itself is what the
            // lookup returns when no table has a text.
            EXPECT_FALSE(text.empty()) << language << " " << key;
            EXPECT_NE(text, key) << language << " " << key;
            if (language != "en") {
                // Every language but English's own says something of its own for the card titles.
                if (key == "menu_network_label" || key == "menu_clean_label") {
                    // Only these two titles are compared with English, so a language that shows
                    // them in English unchanged fails, while other keys may match English.
                    EXPECT_NE(text, plinth::localizedString(key, "en")) << language << " " << key;
                }
            }
        }
    }
    // Spot checks of exact texts, one of them non-Latin, and of the right-to-left flag, which
    // Arabic has and Russian lacks.
    EXPECT_EQ(plinth::localizedString("menu_cpu_load_label", "de"), "CPU-Last");
    EXPECT_EQ(plinth::localizedString("menu_ram_label", "ru"), "ОЗУ");
    EXPECT_TRUE(plinth::isRightToLeftLanguage("ar"));
    EXPECT_FALSE(plinth::isRightToLeftLanguage("ru"));
}

TEST(Localization, AMissingTextFallsBackToEnglishThenToTheKey)
{
    // The fixture bundle stands in for the main bundle for this test only, so every text below
    // comes from its tables.
    vantrel::os::ScopedRoots roots({.mainBundle = UIKIT_FIXTURE_BUNDLE});
    EXPECT_EQ(plinth::localizedString("greeting", "it"), "Ciao");
    // Italian has no farewell, so the English text is used.
    EXPECT_EQ(plinth::localizedString("farewell", "it"), "Goodbye");
    // A language with no table of its own falls back wholly to English.
    EXPECT_EQ(plinth::localizedString("greeting", "ja"), "Hello");
    EXPECT_EQ(plinth::localizedString("greeting", "pt"), "Olá");
    // pt and pt-PT give the same text here.
    EXPECT_EQ(plinth::localizedString("greeting", "pt-PT"), "Olá");
    // A key that no table holds comes back as itself, and the empty key gives the empty string.
    EXPECT_EQ(plinth::localizedString("no_such_key", "it"), "no_such_key");
    EXPECT_EQ(plinth::localizedString("", "it"), "");
    // A code shaped like a relative path still gives the English text, the same result as an
    // unknown language.
    EXPECT_EQ(plinth::localizedString("greeting", "../en"), "Hello");
}

TEST(Localization, FollowsTheCurrentLanguage)
{
    vantrel::testing::TemporaryFolder config;
    vantrel::os::ScopedRoots roots({.environment = {{"XDG_CONFIG_HOME", config.path().string()}, {"LANGUAGE", "it"}},
                                    .mainBundle = UIKIT_FIXTURE_BUNDLE});
    // With no language given, the current language is used. Here it comes from LANGUAGE=it, and
    // the fresh config folder holds no stored choice to override it.
    EXPECT_EQ(plinth::localizedString("greeting"), "Ciao");
}

} // namespace
