/*
 * Reports the fraction of memory in use and runs a memory release off the calling thread.
 */
#include "platform/Vigil/RAMService.h"

#include "oslinux/dispatch/Dispatch.h"
#include "platform/Vigil/MemoryUse.h"
#include "platform/Vigil/MemoryRelease.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace vantrel::vigil {

std::optional<double> RAMService::getRamPercent()
{
    const auto use = readMemoryUse();
    if (!use) {
        return std::nullopt;
    }
    // memoryUseOf keeps available at or below a nonzero total, so this cannot underflow: 16000000
    // total and 4000000 available give 0.75.
    const double fraction = static_cast<double>(use->totalKiB - use->availableKiB) / static_cast<double>(use->totalKiB);
    if (!std::isfinite(fraction)) {
        return std::nullopt;
    }
    return std::clamp(fraction, 0.0, 1.0);
}

void RAMService::freeUpRam(FreeUpRamFinish finish)
{
    dispatch::current().asyncGlobal([finish = std::move(finish)] {
        ReleaseOutcome outcome;
        // An exception still reaches finish, as an error text, so finish runs once either way.
        try {
            outcome = releaseMemory(routeForThisProcess());
        } catch (const std::exception& failure) {
            outcome = ReleaseOutcome{.error = std::string("Releasing memory failed: ") + failure.what()};
        }
        finish(outcome.released, outcome.amount, outcome.error);
    });
}

} // namespace vantrel::vigil
