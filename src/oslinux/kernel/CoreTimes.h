#pragma once
// Each processor's time counters: the "cpuN" lines of /proc/stat.

#include "oslinux/kernel/SystemFiles.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel::os {

// USER_HZ ticks since boot. Busy is user, nice, system, irq and softirq; waiting
// for I/O counts as idle; steal (another guest's time) is left out, as the
// panel's CPU load counts them.
struct CoreTimes {
    std::uint64_t busy = 0;
    std::uint64_t idle = 0;
};

// The cpuN lines in the order the kernel lists them (offline processors are not listed).
std::vector<CoreTimes> parseCoreTimes(std::string_view contents);

// /proc/stat kept open for the per-processor lines.
class CoreTimesFile {
public:
    CoreTimesFile();
    // Fills cores; false when the file cannot be read.
    bool read(std::vector<CoreTimes>& cores);

private:
    KeptOpenFile file_{"/proc/stat"};
    std::vector<char> buffer_;
};

} // namespace vantrel::os
