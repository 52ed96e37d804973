#pragma once
// The three /proc/meminfo fields the maintenance library needs to tell how much
// memory is in use and how much a release gave back.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel::os {

struct MemoryUse {
    std::uint64_t totalKiB = 0;     // MemTotal
    std::uint64_t freeKiB = 0;      // MemFree: unused pages, which a cache drop increases
    std::uint64_t availableKiB = 0; // MemAvailable: what can be had without swapping
};

// Reads systemPath("/proc/meminfo"); none when the file is missing, a field is
// absent or garbled, or the figures contradict each other (free or available above total, total zero).
std::optional<MemoryUse> readMemoryUse();

// The same from the file's text.
std::optional<MemoryUse> parseMemoryUse(std::string_view meminfo);

} // namespace vantrel::os
