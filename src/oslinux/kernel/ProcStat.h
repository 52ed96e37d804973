#pragma once
// /proc/stat: the CPU time counters (the aggregate "cpu" line and one "cpuN" line
// per online processor) and the boot time.

#include "oslinux/kernel/SystemFiles.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel::os {

// One "cpu" or "cpuN" line: USER_HZ ticks since boot, 64-bit. Kernels older than
// 2.6.33 stop before steal, guest or guestNice; those read 0.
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

// One line's counters after its name ("cpu" or "cpu3"); absent with fewer than four.
std::optional<CpuTimes> parseCpuLine(std::string_view line);

// The CPU lines of the file: the aggregate always, each processor's only when
// asked (the kernel lists them in order; offline processors are not listed).
struct StatTimes {
    std::optional<CpuTimes> total; // absent unless the first line is a "cpu" line with four counters
    std::vector<CpuTimes> cores;
};
void parseStatTimes(std::string_view contents, bool withCores, StatTimes& times);

// From the file's first line; absent unless it is the "cpu" line with at least four counters.
std::optional<CpuTimes> parseCpuTimes(std::string_view contents);

// The "btime" line: seconds since the epoch at boot.
std::optional<std::int64_t> parseBootTime(std::string_view contents);
std::optional<std::int64_t> readBootTime();

// /proc/stat kept open for the CPU counters taken again and again: one pread of
// the file's head for the aggregate line, of the whole file with the processors'.
class ProcStatFile {
public:
    std::optional<CpuTimes> readCpuTimes();
    // False when the file cannot be read.
    bool read(bool withCores, StatTimes& times);

private:
    std::mutex mutex_;
    KeptOpenFile file_{"/proc/stat"};
    std::vector<char> buffer_;
};

} // namespace vantrel::os
