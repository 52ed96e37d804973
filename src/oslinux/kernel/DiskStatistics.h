#pragma once
// /proc/diskstats: one record per block device with the kernel's I/O counters
// (Documentation/admin-guide/iostats.rst), and which of the devices are disks
// of their own.

#include "oslinux/kernel/SystemFiles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::os {

// The kernel counts sectors of 512 bytes in this file, whatever the device's own
// sector size.
inline constexpr std::uint64_t diskStatisticsSectorBytes = 512;

// One line: "major minor name" and the first eleven counters, which every kernel
// since 2.6 writes (later ones append discard and flush counters, not read here).
// The counters are unsigned long in the kernel and wrap on 32-bit machines.
struct DiskStatistics {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::string name; // "sda", "nvme0n1p2", "dm-0"
    std::uint64_t readsCompleted = 0;
    std::uint64_t readsMerged = 0;
    std::uint64_t sectorsRead = 0;
    std::uint64_t millisecondsReading = 0;
    std::uint64_t writesCompleted = 0;
    std::uint64_t writesMerged = 0;
    std::uint64_t sectorsWritten = 0;
    std::uint64_t millisecondsWriting = 0;
    std::uint64_t inputOutputInProgress = 0;
    std::uint64_t millisecondsDoingInputOutput = 0;
    std::uint64_t weightedMillisecondsDoingInputOutput = 0;
};

// Every well-formed line in the file's order; a line short of the eleven
// counters or with a garbled number is left out.
std::vector<DiskStatistics> parseDiskStatistics(std::string_view contents);

// A disk of its own: a whole device (listed in /sys/block, so no partition) that
// sits on hardware (/sys/block/NAME/device). That leaves out partitions, loop
// and RAM disks, zram, and the stacked devices (device-mapper: LVM, LUKS;
// md RAID), whose every transfer already counts on the disks beneath them.
bool isPhysicalDisk(std::string_view name);

// /proc/diskstats kept open for the storage detail's repeated reads.
class DiskStatisticsFile {
public:
    DiskStatisticsFile();
    // Fills disks; false when the file cannot be read.
    bool read(std::vector<DiskStatistics>& disks);

private:
    KeptOpenFile file_{"/proc/diskstats"};
    std::vector<char> buffer_;
};

} // namespace vantrel::os
