// The process table and the per-core times read from a fixture /proc.

#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/ProcStat.h"
#include "oslinux/kernel/ProcessTableReader.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <unistd.h>

namespace vantrel {
namespace {

os::Roots fixtureRoots()
{
    os::Roots roots;
    roots.system = testing::sharedFixturePath("processes");
    return roots;
}

TEST(ProcessTable, ReadsEveryReadableProcessOfAFixtureProcAndSkipsTheRest)
{
    os::ScopedRoots roots(fixtureRoots());
    os::ProcessTableReader reader;
    std::vector<os::ProcessRecord> records;
    ASSERT_TRUE(reader.read(records));
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    // 7 has gone (no stat), 100's line is cut short, "sys" is no process.
    ASSERT_EQ(records.size(), 2u);
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    EXPECT_EQ(records[0].name, "systemd");
    EXPECT_EQ(records[0].cpuTicks, 200u);
    EXPECT_EQ(records[0].residentBytes, 3000 * page);
    EXPECT_EQ(records[1].name, "my (odd) name"); // a name with blanks and parentheses
    EXPECT_EQ(records[1].cpuTicks, 1000u);
    EXPECT_EQ(records[1].startTicks, 9000u);
    EXPECT_EQ(records[1].residentBytes, 25000 * page);

    EXPECT_EQ(reader.proportionalSetSize(42), std::optional<std::uint64_t>(61234u * 1024));
    EXPECT_EQ(reader.proportionalSetSize(1), std::nullopt);  // no smaps_rollup
    EXPECT_EQ(reader.proportionalSetSize(77), std::nullopt); // no such process

    os::ProcStatFile stat;
    os::StatTimes times;
    ASSERT_TRUE(stat.read(true, times));
    ASSERT_TRUE(times.total.has_value());
    ASSERT_EQ(times.cores.size(), 2u); // the aggregate line is not a core
    const auto& core = times.cores[1];
    EXPECT_EQ(core.user + core.nice + core.system + core.irq + core.softirq, 70u);
    EXPECT_EQ(core.idle + core.iowait, 430u);
}

TEST(ProcessTable, ReadsTheDiskTransfersOfEveryProcessWhoseIoFileOpens)
{
    os::ScopedRoots roots(fixtureRoots());
    os::ProcessTableReader reader;
    std::vector<os::ProcessIORecord> records;
    ASSERT_TRUE(reader.readInputOutput(records));
    // 42's read_bytes and write_bytes; 1's file lacks write_bytes, the others have none.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].pid, 42);
    EXPECT_EQ(records[0].readBytes, 2097152u);
    EXPECT_EQ(records[0].writeBytes, 524288u);
    EXPECT_EQ(reader.processName(42), std::optional<std::string>("my (odd) name"));
    EXPECT_EQ(reader.processName(77), std::nullopt);
}

// This process's own io file is always open to it; what it writes and syncs shows.
TEST(ProcessTable, SeesThisProcessesOwnDiskTransfers)
{
    os::ProcessTableReader reader;
    std::vector<os::ProcessIORecord> records;
    ASSERT_TRUE(reader.readInputOutput(records));
    const auto self = std::find_if(records.begin(), records.end(),
                                   [](const os::ProcessIORecord& record) { return record.pid == ::getpid(); });
    ASSERT_NE(self, records.end());
    EXPECT_TRUE(
        std::is_sorted(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; }));
}

} // namespace
} // namespace vantrel
