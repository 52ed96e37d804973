/*
 * Maps one /proc/meminfo reading in kilobytes onto the nine gigabyte figures. memoryFigures splits
 * the in-use memory into active, inactive, compressed and wired so that together they never exceed
 * it. It then splits the reclaimable deduction into external and purgeable, and fills used through
 * usedMemory. unknownMemoryFigures gives the all-NaN record that a failed read is shown as.
 */
#include "metrics/MemoryFigures.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vantrel::metrics {
namespace {

double gigabytesOfKilobytes(std::uint64_t kilobytes)
{
    // Kilobytes to bytes, then bytes to gigabytes of 1073741824 bytes: 1048576 kB gives 1073741824
    // bytes, which is 1.0.
    return static_cast<double>(kilobytes) * 1024.0 / 1073741824.0;
}

} // namespace

std::optional<MemoryFigures> memoryFigures(const os::Meminfo& kb)
{
    // Without both totals, or with free above total, the unsigned subtraction below would wrap, so
    // no figures are given.
    if (!kb.memTotal || !kb.memFree || *kb.memFree > *kb.memTotal) {
        return std::nullopt;
    }
    const std::uint64_t inUse = *kb.memTotal - *kb.memFree;
    // Each share is capped by what the earlier ones left of inUse, so wired below never wraps:
    // with inUse 8, Active 5 and Inactive 6, active is 5, inactive 3 and compressed and wired 0.
    const std::uint64_t active = std::min(kb.active.value_or(0), inUse);
    const std::uint64_t inactive = std::min(kb.inactive.value_or(0), inUse - active);
    const std::uint64_t compressed = std::min(kb.zswap.value_or(0), inUse - active - inactive);

    // With MemAvailable the deduction is what it adds over MemFree, or 0 if it is smaller; without
    // it, Buffers + Cached + SReclaimable, each missing one counting 0.
    const std::uint64_t deductible = kb.memAvailable
                                         ? (*kb.memAvailable > *kb.memFree ? *kb.memAvailable - *kb.memFree : 0)
                                         : kb.buffers.value_or(0) + kb.cached.value_or(0) + kb.sReclaimable.value_or(0);
    const std::uint64_t deduction = std::min(deductible, inUse);
    // external is capped by the deduction, so purgeable, deduction - external, never wraps below
    // 0.
    const std::uint64_t external = std::min(kb.activeFile.value_or(0) + kb.inactiveFile.value_or(0), deduction);

    MemoryFigures figures;
    figures.free = gigabytesOfKilobytes(*kb.memFree);
    figures.active = gigabytesOfKilobytes(active);
    figures.inactive = gigabytesOfKilobytes(inactive);
    figures.wired = gigabytesOfKilobytes(inUse - active - inactive - compressed);
    figures.compressed = gigabytesOfKilobytes(compressed);
    figures.speculative = 0.0;
    figures.purgeable = gigabytesOfKilobytes(deduction - external);
    figures.external = gigabytesOfKilobytes(external);
    figures.used = usedMemory(figures);
    return figures;
}

double usedMemory(const MemoryFigures& figures)
{
    const double used = figures.active + figures.inactive + figures.speculative + figures.wired + figures.compressed;
    const double deducted = figures.purgeable + figures.external;
    return used - deducted;
}

MemoryFigures unknownMemoryFigures()
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    return {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
}

} // namespace vantrel::metrics
