// Disk transfer rates between two readings of /proc/diskstats: the meter's
// interval rules (measured elapsed time, a counter stepping back is a reset).

#include "metrics/figures/CardDetails.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

os::DiskStatistics disk(const char* name, std::uint64_t sectorsRead, std::uint64_t sectorsWritten)
{
    os::DiskStatistics statistics;
    statistics.name = name;
    statistics.sectorsRead = sectorsRead;
    statistics.sectorsWritten = sectorsWritten;
    return statistics;
}

bool everyDisk(std::string_view)
{
    return true;
}

TEST(DiskActivity, RatesOverTheMeasuredIntervalInBytesOfWholeSectors)
{
    struct Case {
        const char* what;
        os::DiskStatistics before;
        os::DiskStatistics after;
        double elapsed;
        double readRate;
        double writeRate;
    };
    const Case cases[] = {
        // 4096 sectors of 512 bytes over 2 s.
        {"steady", disk("sda", 1000, 0), disk("sda", 5096, 2048), 2.0, 1048576.0, 524288.0},
        // A late tick measured 2.5 s: the bytes are divided by that, not the nominal 2 s.
        {"late tick", disk("sda", 0, 0), disk("sda", 5000, 0), 2.5, 1024000.0, 0.0},
        // Another disk took the name (or a 32-bit counter wrapped): nothing moved.
        {"stepped back", disk("sdb", 900000, 500), disk("sdb", 10, 800), 2.0, 0.0, 76800.0},
        {"idle", disk("nvme0n1", 7, 7), disk("nvme0n1", 7, 7), 2.0, 0.0, 0.0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const auto rates = figures::diskActivity({test.before}, {test.after}, test.elapsed, everyDisk);
        ASSERT_EQ(rates.size(), 1u);
        EXPECT_DOUBLE_EQ(rates[0].readRate, test.readRate);
        EXPECT_DOUBLE_EQ(rates[0].writeRate, test.writeRate);
    }
}

TEST(DiskActivity, ANewDiskAndAFirstReadingHaveNoRateYetAndOnlyCountedDisksShow)
{
    const std::vector<os::DiskStatistics> before = {disk("sda", 10, 10)};
    const std::vector<os::DiskStatistics> after = {disk("sda", 20, 20), disk("sda1", 20, 20), disk("sdc", 5, 5)};
    const auto counted = [](std::string_view name) { return name != "sda1"; };
    const auto rates = figures::diskActivity(before, after, 1.0, counted);
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates[0].name, "sda");
    EXPECT_DOUBLE_EQ(rates[0].readRate, 5120.0);
    EXPECT_EQ(rates[1].name, "sdc");
    EXPECT_TRUE(std::isnan(rates[1].readRate));

    const auto first = figures::diskActivity({}, after, std::nan(""), counted);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(std::isnan(first[0].readRate) && std::isnan(first[0].writeRate));
}

} // namespace
} // namespace vantrel
