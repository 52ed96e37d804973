/*
 * Tests the property-list reader. parsePropertyList turns XML text into an optional dictionary of
 * typed values, readPropertyList does the same from a file path, and stringForKey pulls a text
 * value out of a dictionary. Each test either reads values through the typed accessors or checks
 * that no dictionary comes back. Malformed, truncated or out-of-range input, a missing path and a
 * folder path must all give an empty result, never a partial dictionary.
 */
#include "oslinux/files/PropertyList.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace vantrel::os;

namespace {

// Holds each value element once, plus an escaped ampersand, a base64 body split over two lines and
// an XML comment between entries, so one parse covers every kind the first test reads.
const char* const kEveryKind = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>name</key><string>Vantrel &amp; Co</string>
  <key>count</key><integer>-42</integer>
  <key>ratio</key><real>0.75</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2001-01-01T00:00:00Z</date>
  <key>blob</key><data>SGVs
  bG8=</data>
  <!-- comments are allowed anywhere -->
  <key>list</key><array><string>a</string><integer>2</integer><dict/></array>
  <key>nested</key><dict><key>inner</key><string></string></dict>
</dict>
</plist>)";

// Builds a dictionary whose one value under key a is depth arrays nested in each other; depth 2
// gives <array><array></array></array>. The XML is otherwise well formed, so the case tests depth
// and nothing else.
std::string deeplyNested(int depth)
{
    std::string xml = "<plist><dict><key>a</key>";
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    return xml + "</dict></plist>";
}

} // namespace

TEST(PropertyList, ReadsEveryValueKind)
{
    auto dictionary = parsePropertyList(kEveryKind);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(*dictionary->at("name").string(), "Vantrel & Co");
    EXPECT_EQ(*dictionary->at("count").integer(), -42);
    EXPECT_DOUBLE_EQ(*dictionary->at("ratio").real(), 0.75);
    // number() also gives an integer as a double, so -42 reads as -42.0.
    EXPECT_EQ(dictionary->at("count").number(), -42.0);
    EXPECT_TRUE(*dictionary->at("on").boolean());
    EXPECT_FALSE(*dictionary->at("off").boolean());
    // 978307200 is the count of seconds from 1970-01-01 to 2001-01-01 UTC, so the date is measured
    // from the 1970 epoch.
    EXPECT_EQ(dictionary->at("when").date()->time_since_epoch().count(), 978307200);
    // The base64 body is broken by a newline and indentation; the whitespace is skipped and the
    // bytes come out as the five letters listed.
    EXPECT_EQ(*dictionary->at("blob").data(), (PlistData{'H', 'e', 'l', 'l', 'o'}));
    const auto& list = *dictionary->at("list").array();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(*list[0].string(), "a");
    // An empty <dict/> inside an array is an empty dictionary, not a missing value.
    EXPECT_TRUE(list[2].dictionary()->empty());
    // An empty <string></string> gives an empty text, not nullopt.
    EXPECT_EQ(stringForKey(*dictionary->at("nested").dictionary(), "inner"), "");
    // stringForKey gives nullopt both for a key that holds another kind and for a key that is
    // absent.
    EXPECT_EQ(stringForKey(*dictionary, "count"), std::nullopt) << "a number is not a text";
    EXPECT_EQ(stringForKey(*dictionary, "missing"), std::nullopt);
}

TEST(PropertyList, MalformedOrIncompleteInputGivesNoDictionary)
{
    // Both truncation points are taken from the full fixture, so each truncated case is a prefix
    // of input that would otherwise parse.
    const std::string whole = kEveryKind;
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"not XML", "hello"},
        {"truncated in the middle", whole.substr(0, whole.size() / 2)},
        {"truncated before the closing tags", whole.substr(0, whole.rfind("</dict>"))},
        {"top level is an array", "<plist><array/></plist>"},
        {"top level is a text", "<plist><string>x</string></plist>"},
        {"key without a value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without a key", "<plist><dict><string>a</string></dict></plist>"},
        {"unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>"},
        {"integer with letters", "<plist><dict><key>a</key><integer>12ab</integer></dict></plist>"},
        {"integer out of range", "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>"},
        {"real that is no number", "<plist><dict><key>a</key><real>fast</real></dict></plist>"},
        {"date out of form", "<plist><dict><key>a</key><date>yesterday</date></dict></plist>"},
        {"data that is not base64", "<plist><dict><key>a</key><data>@@@</data></dict></plist>"},
        {"stray text in a dictionary", "<plist><dict>stray<key>a</key><true/></dict></plist>"},
        {"element inside a string", "<plist><dict><key>a</key><string><b/></string></dict></plist>"},
        {"two values in plist", "<plist><dict/><dict/></plist>"},
        {"nesting deeper than the reader allows", deeplyNested(1000)},
    };
    for (const auto& testCase : cases) {
        // The message names the failing case, because all cases run in one loop.
        EXPECT_FALSE(parsePropertyList(testCase.xml)) << testCase.what;
    }
}

TEST(PropertyList, FileThatIsMissingOrAFolderGivesNoDictionary)
{
    vantrel::testing::TemporaryFolder folder;
    // A path with nothing at it and a path that is a folder both give no dictionary.
    EXPECT_FALSE(readPropertyList(folder.path() / "missing.plist"));
    EXPECT_FALSE(readPropertyList(folder.path()));
    auto file = folder.write("Info.plist", "<plist><dict><key>k</key><string>v</string></dict></plist>");
    ASSERT_TRUE(readPropertyList(file));
    // The file is read a second time here, because the first read above only checked that a
    // dictionary came back.
    EXPECT_EQ(stringForKey(*readPropertyList(file), "k"), "v");
}
