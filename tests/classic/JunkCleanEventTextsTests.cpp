/*
 * Checks the two event texts of a junk clean: the byte total as thousands of bytes, zero for a
 * negative total and never in exponent form, and the result as the status case name beside the
 * quoted, escaped message.
 */
#include "classic/JunkCleanEventTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vantrel::testing {
namespace {

using vigil::JunkFileScanService;

TEST(JunkCleanEventTexts, TheTotalInThousandsOfBytesIsTheShortestRoundTripWithAFraction)
{
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-5, "0"},
        {1, "0.001"},
        {5000, "5.0"},
        {1234567, "1234.567"},
        {100, "0.1"},
        {1000000000000000000, "1000000000000000.0"}, // no exponent, however large
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(classic::cleanJunkFilesEventInfo(entry.bytes), entry.text) << entry.bytes;
    }
}

TEST(JunkCleanEventTexts, TheResultNamesItsCaseAndQuotesTheMessageWithEscapes)
{
    EXPECT_EQ(classic::cleanResultEventInfo(JunkFileScanService::DeleteStatus::completed, "Deleted 3 files."),
              "(Vigil.JunkFileScanService.DeleteStatus.completed, \"Deleted 3 files.\")");
    EXPECT_EQ(classic::cleanResultEventInfo(JunkFileScanService::DeleteStatus::partiallyFailed, ""),
              "(Vigil.JunkFileScanService.DeleteStatus.partiallyFailed, \"\")");
    // Quote, backslash and the common control characters take short escapes, a byte with no short
    // form takes the braced hex form, and non-ASCII text passes unchanged.
    EXPECT_EQ(classic::quotedText(std::string("a\"b\\c\nd\te\rf") + '\0' + "\x1b" + "ü"),
              "\"a\\\"b\\\\c\\nd\\te\\rf\\0\\u{1B}ü\"");
}

} // namespace
} // namespace vantrel::testing
