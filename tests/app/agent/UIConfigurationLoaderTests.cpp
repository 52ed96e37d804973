/*
 * Tests how the UI configuration loader picks one plist from a language code and a theme, hands
 * its path to the kit, and logs the outcome. The fixture writes empty plist files for each base
 * name into a temporary bundle's Resources folder and points the OS roots at that bundle. kit()
 * records every question the loader asks in calls_ and every loaded path in loaded_, while a
 * scoped log writer keeps each log line with its priority. Each test then checks the chosen path,
 * the order of the kit's calls, and the debug or error lines.
 */
#include "app/agent/UIConfigurationLoader.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/logging/SystemLog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plinth::ThemeMode;
using vantrel::os::SystemLogPriority;

struct LoggedLine {
    SystemLogPriority priority;
    std::string text;
};

// A bundle holding the named configuration files, the log captured, and a kit
// that records what the loader asks of it.
class Loader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every base name is present with and without _Dark, so only a test that removes a file
        // sees one missing.
        for (const char* name : {"VantrelUI", "VantrelUI_Dark", "VantrelUI_it", "VantrelUI_it_Dark", "VantrelUI_min",
                                 "VantrelUI_min_Dark", "VantrelUI_ru", "VantrelUI_ru_Dark"}) {
            bundle_.write(std::string("Resources/") + name + ".plist", "<plist><dict/></plist>");
        }
        // roots_ is optional so that ScopedRoots can be built here, after both folders exist, and
        // stay in force until the fixture is destroyed.
        roots_.emplace(vantrel::os::Roots{.environment = {{"XDG_DATA_HOME", (data_.path()).string()}},
                                          .mainBundle = bundle_.path()});
    }

    // Each callback appends its own name to calls_ before answering, which lets a test check which
    // questions were asked and in what order. Loading only records the path; the file is never
    // read.
    vantrel::UIConfigurationKit kit(std::string language, ThemeMode mode, bool systemDark)
    {
        return {
            .currentLanguage =
                [this, language] {
                    calls_.push_back("language");
                    return language;
                },
            .themeMode =
                [this, mode] {
                    calls_.push_back("themeMode");
                    return mode;
                },
            .isDarkAppearance =
                [this, systemDark] {
                    calls_.push_back("isDarkAppearance");
                    return systemDark;
                },
            .loadConfigurationFile = [this](const std::filesystem::path& path) { loaded_.push_back(path); },
        };
    }

    // Keeps the captured lines of one priority in the order they were logged.
    std::vector<LoggedLine> linesAt(SystemLogPriority priority) const
    {
        std::vector<LoggedLine> found;
        for (const auto& line : log_) {
            if (line.priority == priority) {
                found.push_back(line);
            }
        }
        return found;
    }

    vantrel::testing::TemporaryFolder bundle_;
    vantrel::testing::TemporaryFolder data_;
    std::optional<vantrel::os::ScopedRoots> roots_;
    std::vector<LoggedLine> log_;
    // Declared after log_, so it is destroyed first and never writes into a log_ that is already
    // gone.
    vantrel::os::ScopedSystemLogWriter writer_{[this](SystemLogPriority priority, std::string_view text) {
        log_.push_back({priority, std::string(text)});
    }};
    std::vector<std::string> calls_;
    std::vector<std::filesystem::path> loaded_;
};

TEST(UIConfigurationBaseName, ComparesTheWholeCodeInTheTablesOrder)
{
    // Only exact codes match. "pt-PT" maps to the _it file, but "pt" and "pt-BR" fall to the plain
    // one, and neither "DE" nor "de-AT" matches "de". An empty code also takes the plain file.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"it", "VantrelUI_it"},  {"nl", "VantrelUI_it"},  {"pl", "VantrelUI_it"},  {"pt-PT", "VantrelUI_it"},
        {"fr", "VantrelUI_min"}, {"es", "VantrelUI_min"}, {"de", "VantrelUI_min"}, {"ar", "VantrelUI_min"},
        {"ru", "VantrelUI_ru"},  {"en", "VantrelUI"},     {"ja", "VantrelUI"},     {"pt", "VantrelUI"},
        {"pt-BR", "VantrelUI"},  {"de-AT", "VantrelUI"},  {"DE", "VantrelUI"},     {"", "VantrelUI"},
    };
    for (const auto& [language, expected] : cases) {
        EXPECT_EQ(vantrel::configurationBaseName(language), expected) << language;
    }
}

TEST_F(Loader, PortugueseOfPortugalTakesTheLongTextsFile)
{
    EXPECT_TRUE(vantrel::loadUIConfiguration(kit("pt-PT", ThemeMode::light, true)));
    ASSERT_EQ(loaded_.size(), 1U);
    EXPECT_EQ(loaded_[0], bundle_.path() / "Resources/VantrelUI_it.plist");
    ASSERT_EQ(linesAt(SystemLogPriority::debug).size(), 1U);
    EXPECT_NE(linesAt(SystemLogPriority::debug)[0].text.find("UI Config VantrelUI_it was loading ..."),
              std::string::npos);
    EXPECT_TRUE(linesAt(SystemLogPriority::error).empty());
    // Light mode never asks the system.
    EXPECT_EQ(calls_, (std::vector<std::string>{"language", "themeMode"}));
}

TEST_F(Loader, GermanWithTheDarkThemeTakesTheDarkTightFile)
{
    // A dark theme wins over a light system, so the _min base gets the _Dark suffix.
    EXPECT_TRUE(vantrel::loadUIConfiguration(kit("de", ThemeMode::dark, false)));
    ASSERT_EQ(loaded_.size(), 1U);
    EXPECT_EQ(loaded_[0], bundle_.path() / "Resources/VantrelUI_min_Dark.plist");
    EXPECT_NE(linesAt(SystemLogPriority::debug).at(0).text.find("UI Config VantrelUI_min_Dark was loading ..."),
              std::string::npos);
}

TEST_F(Loader, FollowingADarkSystemTakesTheDarkVariant)
{
    // followSystem is the one mode that also asks isDarkAppearance, and it is asked last.
    EXPECT_TRUE(vantrel::loadUIConfiguration(kit("ru", ThemeMode::followSystem, true)));
    ASSERT_EQ(loaded_.size(), 1U);
    EXPECT_EQ(loaded_[0], bundle_.path() / "Resources/VantrelUI_ru_Dark.plist");
    EXPECT_EQ(calls_, (std::vector<std::string>{"language", "themeMode", "isDarkAppearance"}));
}

TEST_F(Loader, LightModeIgnoresADarkSystem)
{
    EXPECT_TRUE(vantrel::loadUIConfiguration(kit("en", ThemeMode::light, true)));
    ASSERT_EQ(loaded_.size(), 1U);
    EXPECT_EQ(loaded_[0], bundle_.path() / "Resources/VantrelUI.plist");
}

TEST_F(Loader, AMissingFileWritesOneErrorLineAndLeavesTheKitUncalled)
{
    // Removes only the file that the ar/dark choice needs, so every other variant stays present.
    std::filesystem::remove(bundle_.path() / "Resources/VantrelUI_min_Dark.plist");
    EXPECT_FALSE(vantrel::loadUIConfiguration(kit("ar", ThemeMode::dark, false)));
    EXPECT_TRUE(loaded_.empty());
    const auto errors = linesAt(SystemLogPriority::error);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].text.find("VantrelUI_min_Dark.plist was not found in the directory."), std::string::npos);
    // No fallback to the light file or another language's.
    EXPECT_TRUE(linesAt(SystemLogPriority::debug).empty());
}

TEST_F(Loader, AFolderInPlaceOfTheFileCountsAsMissing)
{
    std::filesystem::remove(bundle_.path() / "Resources/VantrelUI.plist");
    // The path still exists, but as a directory, and the loader must still report the file
    // missing.
    std::filesystem::create_directory(bundle_.path() / "Resources/VantrelUI.plist");
    EXPECT_FALSE(vantrel::loadUIConfiguration(kit("en", ThemeMode::light, false)));
    EXPECT_TRUE(loaded_.empty());
    EXPECT_EQ(linesAt(SystemLogPriority::error).size(), 1U);
}

} // namespace
