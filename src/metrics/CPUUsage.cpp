/*
 * Computes CPU shares from two readings of the aggregate counters. shareTicks folds the kernel's
 * fields into four groups, cpuUsageBetween turns the growth of those groups into percentages, and
 * cpuLoad sums the busy ones. The older reading must be passed first.
 */
#include "metrics/CPUUsage.h"

#include <cstdint>
#include <limits>

namespace vantrel::metrics {
namespace {

// The counters of the four shares, in the order system, user, idle, nice.
struct ShareTicks {
    std::uint64_t system = 0;
    std::uint64_t user = 0;
    std::uint64_t idle = 0;
    std::uint64_t nice = 0;
};

ShareTicks shareTicks(const os::CpuTimes& times)
{
    // The braced order matches ShareTicks: system, user, idle, nice. Steal and the guest fields
    // take no part.
    return {times.system + times.irq + times.softirq, times.user, times.idle + times.iowait, times.nice};
}

} // namespace

CPUUsage unknownCPUUsage()
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    return {kNaN, kNaN, kNaN, kNaN};
}

CPUUsage cpuUsageBetween(const os::CpuTimes& previous, const os::CpuTimes& current)
{
    const ShareTicks before = shareTicks(previous);
    const ShareTicks now = shareTicks(current);
    // Checked before subtracting, because an unsigned counter that shrank would wrap its
    // difference to a huge value.
    if (now.system < before.system || now.user < before.user || now.idle < before.idle || now.nice < before.nice) {
        return unknownCPUUsage();
    }
    const double system = static_cast<double>(now.system - before.system);
    const double user = static_cast<double>(now.user - before.user);
    const double idle = static_cast<double>(now.idle - before.idle);
    const double nice = static_cast<double>(now.nice - before.nice);
    // When no tick passed, total is 0 and every share becomes 0/0, which is NaN.
    const double total = user + system + nice + idle;
    // Example: growth of 10 system, 30 user, 55 idle and 5 nice ticks (100 in total) gives 10, 30,
    // 55 and 5. The braced order follows CPUUsage's fields.
    return {system / total * 100.0, user / total * 100.0, idle / total * 100.0, nice / total * 100.0};
}

double cpuLoad(const CPUUsage& usage)
{
    // For the example above this is 45; a NaN input gives NaN.
    return usage.user + usage.system + usage.nice;
}

} // namespace vantrel::metrics
