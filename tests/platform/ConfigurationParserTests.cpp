/*
 * Tests plinth's configuration parser on plist strings built by plist and key, then the default
 * adapter on files in a temporary folder. parseUIConfiguration returns a result holding a
 * configuration, or on failure none and an error text. A colour attribute may name a Colors entry,
 * which is resolved to its Rgba. The Adapter fixture clears the default adapter before and after
 * each test, points XDG_DATA_HOME at its folder and keeps each system log line with its priority
 * so error lines can be counted.
 */
#include "platform/PlinthUITools/PlinthUIAdapter.h"
#include "platform/PlinthUITools/UIConfiguration.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/logging/SystemLog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using plinth::parseUIConfiguration;
using plinth::Rgba;

// Wraps the given Colors and Keys entries in the top-level dictionary, Colors first.
std::string plist(const std::string& colors, const std::string& keys)
{
    return "<plist version=\"1.0\"><dict><key>Colors</key><dict>" + colors + "</dict><key>Keys</key><dict>" + keys +
           "</dict></dict></plist>";
}

// Builds one named style entry from its attribute pairs.
std::string key(const std::string& name, const std::string& attributes)
{
    return "<key>" + name + "</key><dict>" + attributes + "</dict>";
}

// Defines Color-8 so styles can refer to it by name.
const std::string kAccent = "<key>Color-8</key><string>#2F7BF5</string>";

TEST(UIConfigurationParser, ReadsColoursFramesTextStylesAndResolvesColourKeys)
{
    const auto result = parseUIConfiguration(plist(
        kAccent + "<key>Color-1</key><string>#ffffff80</string>",
        key("Card", "<key>Width</key><integer>150</integer><key>Height</key><real>116.5</real>"
                    "<key>BackgroundColor</key><string>Color-1</string><key>CornerRadius</key><real>10</real>") +
            key("Title", "<key>FontFamily</key><string>Noto Sans</string><key>FontSize</key><integer>13</integer>"
                         "<key>FontWeight</key><string>medium</string><key>TextColor</key><string>#1E2229</string>"
                         "<key>Alignment</key><string>natural</string>") +
            key("Gauge", "<key>ProgressColor</key><string>Color-8</string>") + key("Empty", "")));
    ASSERT_TRUE(result.configuration) << result.error;
    const auto& configuration = *result.configuration;
    // Eight hex digits carry alpha last: 80 gives 128; six digits, as in #1E2229, give alpha 255.
    EXPECT_EQ(*configuration.color("Color-1"), (Rgba{255, 255, 255, 128}));
    const auto* card = configuration.style("Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->width, 150);
    EXPECT_EQ(card->height, 116.5);
    // An attribute left out stays empty rather than defaulting to zero.
    EXPECT_FALSE(card->x);
    EXPECT_EQ(card->backgroundColor, (Rgba{255, 255, 255, 128}));
    const auto* title = configuration.style("Title");
    EXPECT_EQ(title->fontFamily, "Noto Sans");
    EXPECT_EQ(title->fontWeight, plinth::FontWeight::medium);
    EXPECT_EQ(title->textColor, (Rgba{0x1E, 0x22, 0x29, 255}));
    EXPECT_EQ(title->alignment, plinth::TextAlignment::natural);
    EXPECT_EQ(configuration.style("Gauge")->progressColor, (Rgba{0x2F, 0x7B, 0xF5, 255}));
    // An empty style dictionary parses; it simply has no frame.
    EXPECT_FALSE(configuration.style("Empty")->hasFrame());
    // Unknown style or colour names give null, not an error.
    EXPECT_EQ(configuration.style("Missing"), nullptr);
    EXPECT_EQ(configuration.color("Color-99"), nullptr);
}

TEST(UIConfigurationParser, RefusesFilesThatAreMalformedTruncatedOrGiveAKeyTheWrongKindOfValue)
{
    const std::string good = plist(kAccent, key("Card", "<key>Width</key><integer>150</integer>"));
    // Each case breaks one rule; any one must refuse the whole file, including a misspelled
    // attribute such as Widht.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"empty", ""},
        {"not XML", "Width = 150"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not a dictionary at the top", "<plist><array/></plist>"},
        {"no Colors", "<plist><dict><key>Keys</key><dict/></dict></plist>"},
        {"no Keys", "<plist><dict><key>Colors</key><dict/></dict></plist>"},
        {"Colors as an array", "<plist><dict><key>Colors</key><array/><key>Keys</key><dict/></dict></plist>"},
        {"colour not hex", plist("<key>Color-1</key><string>white</string>", "")},
        {"colour too short", plist("<key>Color-1</key><string>#FFF</string>", "")},
        {"colour as a number", plist("<key>Color-1</key><integer>16777215</integer>", "")},
        {"key not a dictionary", plist(kAccent, "<key>Card</key><string>150x116</string>")},
        {"width as text", plist(kAccent, key("Card", "<key>Width</key><string>150</string>"))},
        {"negative width", plist(kAccent, key("Card", "<key>Width</key><integer>-1</integer>"))},
        {"width not finite", plist(kAccent, key("Card", "<key>Width</key><real>nan</real>"))},
        {"width beyond reason", plist(kAccent, key("Card", "<key>Width</key><real>1e300</real>"))},
        {"font size zero", plist(kAccent, key("Title", "<key>FontSize</key><integer>0</integer>"))},
        {"unknown weight", plist(kAccent, key("Title", "<key>FontWeight</key><string>heavy</string>"))},
        {"unknown alignment", plist(kAccent, key("Title", "<key>Alignment</key><integer>1</integer>"))},
        {"empty font family", plist(kAccent, key("Title", "<key>FontFamily</key><string></string>"))},
        {"undefined colour key", plist(kAccent, key("Title", "<key>TextColor</key><string>Color-3</string>"))},
        {"unknown attribute", plist(kAccent, key("Card", "<key>Widht</key><integer>150</integer>"))},
    };
    for (const auto& [name, xml] : cases) {
        const auto result = parseUIConfiguration(xml);
        EXPECT_FALSE(result.configuration) << name;
        EXPECT_FALSE(result.error.empty()) << name;
    }
    // The unbroken file still parses, so every refusal above came from its own change.
    EXPECT_TRUE(parseUIConfiguration(good).configuration);
}

class Adapter : public ::testing::Test {
protected:
    // The default adapter is shared by every test, so it starts and ends empty.
    void SetUp() override { plinth::PlinthUIAdapter::defaultAdapter().clear(); }
    void TearDown() override { plinth::PlinthUIAdapter::defaultAdapter().clear(); }

    long errorLines() const
    {
        return std::count_if(log_.begin(), log_.end(),
                             [](const auto& line) { return line.first == vantrel::os::SystemLogPriority::error; });
    }

    vantrel::testing::TemporaryFolder folder_;
    // Built after folder_ because members are initialised in declaration order, so the folder path
    // already exists.
    vantrel::os::ScopedRoots roots_{{.environment = {{"XDG_DATA_HOME", folder_.path().string()}}}};
    std::vector<std::pair<vantrel::os::SystemLogPriority, std::string>> log_;
    vantrel::os::ScopedSystemLogWriter writer_{[this](vantrel::os::SystemLogPriority priority, std::string_view text) {
        log_.emplace_back(priority, std::string(text));
    }};
};

TEST_F(Adapter, ARefusedOrMissingFileWritesOneErrorLineAndKeepsWhatItHad)
{
    auto& adapter = plinth::PlinthUIAdapter::defaultAdapter();
    const auto good =
        folder_.write("Good.plist", plist(kAccent, key("Card", "<key>Width</key><integer>150</integer>")));
    ASSERT_TRUE(adapter.loadConfigurationFile(good));
    const auto loaded = adapter.configuration();
    const long before = errorLines();

    const auto bad = folder_.write("Bad.plist", plist(kAccent, key("Card", "<key>Width</key><string>wide</string>")));
    EXPECT_FALSE(adapter.loadConfigurationFile(bad));
    // A refused file writes exactly one error line.
    EXPECT_EQ(errorLines(), before + 1);
    EXPECT_FALSE(adapter.loadConfigurationFile(folder_.path() / "Missing.plist"));
    EXPECT_EQ(errorLines(), before + 2);
    // A folder given as the file is refused like a missing file.
    EXPECT_FALSE(adapter.loadConfigurationFile(folder_.path()));
    EXPECT_EQ(errorLines(), before + 3);

    // After three refusals the adapter still holds the configuration and path of the good file.
    EXPECT_EQ(adapter.configuration(), loaded);
    EXPECT_EQ(adapter.loadedPath(), good);
}

TEST_F(Adapter, RefusesAFileLargerThanAnyConfiguration)
{
    auto& adapter = plinth::PlinthUIAdapter::defaultAdapter();
    // One byte over the limit is refused by its size, whatever it holds.
    const auto huge = folder_.write("Huge.plist", std::string(plinth::kMaxConfigurationFileSize + 1, ' '));
    EXPECT_FALSE(adapter.loadConfigurationFile(huge));
    EXPECT_TRUE(adapter.loadedPath().empty());
    // With nothing loaded before, configuration still returns an object, one with no keys.
    EXPECT_TRUE(adapter.configuration()->keys.empty());
}

} // namespace
