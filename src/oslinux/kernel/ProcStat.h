#pragma once
// /proc/stat: the aggregate CPU time counters and the boot time.

#include "oslinux/kernel/SystemFiles.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

namespace vantrel::os {

// The aggregate "cpu" line: USER_HZ ticks summed over all CPUs since boot, 64-bit.
// Kernels older than 2.6.33 stop before steal, guest or guestNice; those read 0.
struct CpuTimes {
    std::uint64_t user = 0; // guest time is already inside
    std::uint64_t nice = 0; // guestNice is already inside
    std::uint64_t system = 0;
    std::uint64_t idle = 0;
    std::uint64_t iowait = 0;
    std::uint64_t irq = 0;
    std::uint64_t softirq = 0;
    std::uint64_t steal = 0;
    std::uint64_t guest = 0;
    std::uint64_t guestNice = 0;
};

// From the file's first line; absent unless it is the "cpu" line with at least four counters.
std::optional<CpuTimes> parseCpuTimes(std::string_view contents);

// The "btime" line: seconds since the epoch at boot.
std::optional<std::int64_t> parseBootTime(std::string_view contents);
std::optional<std::int64_t> readBootTime();

// /proc/stat kept open for the CPU counters taken again and again (one pread of its head each).
class ProcStatFile {
public:
    std::optional<CpuTimes> readCpuTimes();

private:
    std::mutex mutex_;
    KeptOpenFile file_{"/proc/stat"};
};

} // namespace vantrel::os
