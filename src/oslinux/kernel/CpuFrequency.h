#pragma once
// The frequency limits of the online CPUs (cpufreq under /sys/devices/system/cpu).

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel::os {

struct CpuFrequencyLimits {
    int cpu = 0;
    std::optional<std::int64_t> cpuinfoMaxFreq; // kHz the hardware can run at
    std::optional<std::int64_t> scalingMaxFreq; // kHz the policy allows now
};

// One record per online CPU (cpuN whose "online" is 1 or, as for cpu0 on many
// machines, absent), in the kernel's listing order; empty when none is listed.
std::vector<CpuFrequencyLimits> readCpuFrequencyLimits();

} // namespace vantrel::os
