/*
 * Takes total, free and available memory from a meminfo record only when all three are present,
 * not suspect and consistent.
 */
#include "platform/Vigil/MemoryUse.h"

namespace vantrel::vigil {

std::optional<MemoryUse> memoryUseOf(const os::Meminfo& meminfo)
{
    for (const auto field : {&os::Meminfo::memTotal, &os::Meminfo::memFree, &os::Meminfo::memAvailable}) {
        if (!(meminfo.*field) || meminfo.isSuspect(field)) {
            return std::nullopt;
        }
    }
    const MemoryUse use{*meminfo.memTotal, *meminfo.memFree, *meminfo.memAvailable};
    // Free or available above total, or a zero total, makes the record unusable.
    if (use.totalKiB == 0 || use.freeKiB > use.totalKiB || use.availableKiB > use.totalKiB) {
        return std::nullopt;
    }
    return use;
}

std::optional<MemoryUse> readMemoryUse()
{
    const auto meminfo = os::readMeminfo();
    return meminfo ? memoryUseOf(*meminfo) : std::nullopt;
}

} // namespace vantrel::vigil
