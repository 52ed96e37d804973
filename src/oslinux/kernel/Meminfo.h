#pragma once
// /proc/meminfo as a record: every line any figure of the agent uses, in kB
// (kibibytes, as the kernel writes them). A line that is missing or garbled
// leaves its field absent; a key given twice keeps its first value and is noted,
// so a strict caller can refuse the file. Reading ends at SUnreclaim, the last
// of these lines in the order the kernel writes them.

#include "oslinux/kernel/SystemFiles.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

namespace vantrel::os {

struct Meminfo {
    using Field = std::optional<std::uint64_t>;
    Field memTotal;     // MemTotal: the memory the kernel manages
    Field memFree;      // MemFree: pages nobody uses
    Field memAvailable; // MemAvailable: what can be had without swapping (kernel 3.14 on)
    Field buffers;      // Buffers
    Field cached;       // Cached: the page cache, shared memory included
    Field swapCached;   // SwapCached
    Field active;       // Active
    Field inactive;     // Inactive
    Field activeFile;   // Active(file)
    Field inactiveFile; // Inactive(file)
    Field swapTotal;    // SwapTotal
    Field swapFree;     // SwapFree
    Field zswap;        // Zswap: the compressed pool (kernel 6.2 on, with zswap)
    Field shmem;        // Shmem
    Field sReclaimable; // SReclaimable: slab the kernel frees on demand
    Field sUnreclaim;   // SUnreclaim

    // Fields whose line was garbled (no number, a unit other than kB, out of
    // range) or given more than once, as a bit per field in declaration order.
    std::uint32_t garbledFields = 0;
    std::uint32_t repeatedFields = 0;

    // Whether field (a member above) was garbled or repeated.
    bool isSuspect(Field Meminfo::*field) const;
};

Meminfo parseMeminfo(std::string_view contents);

// systemPath("/proc/meminfo") read once; absent when the file cannot be read.
std::optional<Meminfo> readMeminfo();

// /proc/meminfo kept open for the figures taken again and again (one pread each).
class MeminfoFile {
public:
    std::optional<Meminfo> read();

private:
    std::mutex mutex_;
    KeptOpenFile file_{"/proc/meminfo"};
};

} // namespace vantrel::os
