// Storage texts: decimal units with adaptive digits.

#include "oslinux/text/ByteCountFormatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(NSByteCountFormatter, FileCountStyleTexts)
{
    // Steps are decimal, 1000 apart. KB shows no fraction (1500 gives 2 KB) while larger units
    // keep up to two digits. 999999 is 999.999 KB, which rounds to 1000 KB and so moves up to 1
    // MB. The int64 limits, about 9.22e18, land in exabytes with their sign kept.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1500, "2 KB"},
        {999499, "999 KB"},
        {999999, "1 MB"}, // rounds up into the next unit
        {1500000, "1.5 MB"},
        {2000000000, "2 GB"},
        {84102639616, "84.1 GB"},
        {123450000000, "123.45 GB"},
        {500068036608, "500.07 GB"},
        {1990000000000, "1.99 TB"},
        {-1500000, "-1.5 MB"},
        {std::numeric_limits<std::int64_t>::max(), "9.22 EB"},
        {std::numeric_limits<std::int64_t>::min(), "-9.22 EB"},
    };
    const vantrel::os::NSByteCountFormatter byte;
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(byte.stringFromByteCount(count), text) << count;
    }
}
