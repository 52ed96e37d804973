// /proc/diskstats and /proc/pressure: the parsers over captured files, and
// which block devices count as disks, over a fixture /sys/block.

#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/DiskStatistics.h"
#include "oslinux/kernel/Pressure.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace vantrel::os {
namespace {

// Points the system root at the "machine" fixture for as long as the returned ScopedRoots lives;
// each test keeps it in a local so that the roots hold for its reads.
ScopedRoots machine()
{
    return ScopedRoots({.system = testing::fixturePath("machine")});
}

TEST(DiskStatistics, ReadsEveryWellFormedLineWhateverTheKernelAppends)
{
    const auto roots = machine();
    DiskStatisticsFile file;
    std::vector<DiskStatistics> disks;
    // Fills disks in the order of the fixture file's lines, which the expected names and the index
    // below rely on.
    ASSERT_TRUE(file.read(disks));
    std::vector<std::string> names;
    for (const auto& disk : disks) {
        names.push_back(disk.name);
    }
    // Lines of 11, 15 and 17 counters alike; a short or garbled line is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"loop0", "sda", "sda1", "nvme0n1", "nvme0n1p1", "dm-0", "zram0", "md0",
                                               "sr0"}));
    // Index 3 is nvme0n1 because loop0, sda and sda1 come before it.
    const auto& nvme = disks[3];
    EXPECT_EQ(nvme.major, 259u);
    EXPECT_EQ(nvme.minor, 0u);
    EXPECT_EQ(nvme.readsCompleted, 412345u);
    EXPECT_EQ(nvme.sectorsRead, 24681357u);
    EXPECT_EQ(nvme.writesCompleted, 543210u);
    EXPECT_EQ(nvme.sectorsWritten, 98765432u);
    EXPECT_EQ(nvme.inputOutputInProgress, 2u);
    EXPECT_EQ(nvme.weightedMillisecondsDoingInputOutput, 401234u);
}

TEST(DiskStatistics, RefusesNamesThatAreNoSingleDeviceName)
{
    // Names that are not a single path component are refused, so "../../etc" and "a/b" drop out
    // and sdb is left. With counters 1 to 11, the eleventh one becomes
    // weightedMillisecondsDoingInputOutput.
    const auto parsed = parseDiskStatistics("8 0 ../../etc 1 2 3 4 5 6 7 8 9 10 11\n"
                                            "8 0 a/b 1 2 3 4 5 6 7 8 9 10 11\n"
                                            "8 0 sdb 1 2 3 4 5 6 7 8 9 10 11");
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].name, "sdb");
    EXPECT_EQ(parsed[0].weightedMillisecondsDoingInputOutput, 11u);
}

TEST(DiskStatistics, PhysicalDisksAreWholeDevicesOnHardware)
{
    const auto roots = machine();
    // Only whole hardware devices count. Partitions, device-mapper, md, loop, zram and ram devices
    // do not, and neither do names absent from the fixture, "..", or the empty name.
    const std::pair<const char*, bool> cases[] = {
        {"sda", true},
        {"nvme0n1", true},
        {"mmcblk0", true},
        {"sr0", true},
        {"sda1", false}, // a partition: not
                         // in /sys/block
        {"dm-0", false},
        {"md0", false}, // stacked: counted on the disks beneath
        {"loop0", false},
        {"zram0", false},
        {"ram0", false},
        {"nosuch", false},
        {"..", false},
        {"", false},
    };
    for (const auto& [name, physical] : cases) {
        EXPECT_EQ(isPhysicalDisk(name), physical) << name;
    }
}

TEST(Pressure, TheSomeAndFullLinesOfEachResource)
{
    const auto roots = machine();
    // Reads the resource's pressure file under the system root. Each of its some and full lines
    // carries avg10, avg60, avg300 and total.
    const auto cpu = PressureFile(PressureResource::cpu).read();
    ASSERT_TRUE(cpu && cpu->some && cpu->full);
    EXPECT_DOUBLE_EQ(cpu->some->avg10, 3.14);
    EXPECT_DOUBLE_EQ(cpu->some->avg60, 1.20);
    EXPECT_DOUBLE_EQ(cpu->some->avg300, 0.45);
    EXPECT_EQ(cpu->some->total, 123456789u);
    const auto memory = PressureFile(PressureResource::memory).read();
    ASSERT_TRUE(memory && memory->full);
    EXPECT_DOUBLE_EQ(memory->some->avg60, 12.5);
    EXPECT_DOUBLE_EQ(memory->full->avg60, 6.0);
    // Only checks that the io file parses at all; its numbers are not compared.
    EXPECT_TRUE(PressureFile(PressureResource::io).read().has_value());
}

TEST(Pressure, AbsentWithoutTheFileOrItsSomeLine)
{
    // The os-release fixture has no pressure files, so read gives no value at all.
    const ScopedRoots roots({.system = testing::fixturePath("os-release")});
    EXPECT_FALSE(PressureFile(PressureResource::memory).read().has_value());

    // Kernels before 5.13 write no "full" line for the CPU.
    const auto cpuOnly = parsePressure("some avg10=1.00 avg60=2.00 avg300=3.00 total=4\n");
    EXPECT_TRUE(cpuOnly.some && !cpuOnly.full);
    // Each text lacks a usable some line: it is empty, has fields missing, has a non-number, has
    // an average of 101 (above a percentage), or has only a full line.
    const char* broken[] = {"", "some avg10=1.00\n", "some avg10=x avg60=2.00 avg300=3.00 total=4\n",
                            "some avg10=101.00 avg60=2.00 avg300=3.00 total=4\n",
                            "full avg10=1.00 avg60=2.00 avg300=3.00 total=4\n"};
    for (const char* text : broken) {
        EXPECT_FALSE(parsePressure(text).some.has_value()) << text;
    }
}

} // namespace
} // namespace vantrel::os
