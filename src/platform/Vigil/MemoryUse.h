#pragma once
// The three memory figures the maintenance library needs to tell how much memory
// is in use and how much a release gave back, taken from the kernel's meminfo
// record only when they can be trusted.

#include "oslinux/kernel/Meminfo.h"

#include <cstdint>
#include <optional>

namespace vantrel::vigil {

struct MemoryUse {
    std::uint64_t totalKiB = 0;     // MemTotal
    std::uint64_t freeKiB = 0;      // MemFree: unused pages, which a cache drop increases
    std::uint64_t availableKiB = 0; // MemAvailable: what can be had without swapping
};

// None when one of the three is absent, garbled or given twice, or when they
// contradict each other (free or available above total, total zero).
std::optional<MemoryUse> memoryUseOf(const os::Meminfo& meminfo);

// The same from systemPath("/proc/meminfo"); none when it cannot be read.
std::optional<MemoryUse> readMemoryUse();

} // namespace vantrel::vigil
