#pragma once
// The installed memory as the kernel lists it in blocks
// (/sys/devices/system/memory: block_size_bytes and memoryN/online), which counts
// what firmware, the kernel image and an integrated GPU keep for themselves and
// MemTotal leaves out. The same figure lsmem shows.

#include <cstdint>
#include <optional>

namespace vantrel::os {

struct MemoryBlocks {
    std::uint64_t blockSizeBytes = 0;
    std::uint64_t onlineBlocks = 0;
};

// Absent where the kernel lists no blocks (no memory hotplug support, containers
// without /sys) or none is online.
std::optional<MemoryBlocks> readMemoryBlocks();

} // namespace vantrel::os
