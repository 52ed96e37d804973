#pragma once
// The memory figures of one reading of /proc/meminfo, in gigabytes of
// 1073741824 bytes.

#include "oslinux/kernel/Meminfo.h"

#include <optional>

namespace vantrel::metrics {

// All NaN when the kernel's figures could not be read, which a display treats
// as "no reading".
struct MemoryFigures {
    double free = 0.0;
    double active = 0.0;
    double inactive = 0.0;
    double wired = 0.0;
    double compressed = 0.0;
    double speculative = 0.0;
    double purgeable = 0.0;
    double external = 0.0;
    double used = 0.0;
};

// The figures from /proc/meminfo (kB):
//   free        = MemFree
//   active      = Active          (anonymous and file pages in use)
//   inactive    = Inactive
//   compressed  = Zswap           (the compressed pool; 0 without zswap)
//   wired       = MemTotal - MemFree - Active - Inactive - Zswap (kernel, slab,
//                 page tables, unevictable: what cannot be paged out), never below 0
//   speculative = 0               (Linux keeps no separate read-ahead count)
//   external + purgeable = MemAvailable - MemFree (what the kernel can hand out
//                 beyond its free memory), of which external is the file-backed
//                 part, Active(file) + Inactive(file), and purgeable the rest
//                 (reclaimable slab)
//   used        = usedMemory() of the above
// so free + active + inactive + wired + compressed = MemTotal, the panel's
// total, and used = MemTotal - MemAvailable: procps free's "used", and the same
// share the classic memory card shows as a percent. Kernels before 3.14 publish
// no MemAvailable; there the deduction is Buffers + Cached + SReclaimable
// (htop's used). Absent without MemTotal and MemFree, or with MemFree above
// MemTotal.
std::optional<MemoryFigures> memoryFigures(const os::Meminfo& meminfo);

// active + inactive + speculative + wired + compressed, less purgeable +
// external: speculative memory counts as used, purgeable and file-backed memory
// does not. More to deduct than is used gives a negative figure, returned as it
// is. Every figure of a reading is a whole number of kilobytes, so this sum in
// doubles is exact.
double usedMemory(const MemoryFigures& figures);

// All nine NaN: no reading.
MemoryFigures unknownMemoryFigures();

} // namespace vantrel::metrics
