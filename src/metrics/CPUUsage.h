#pragma once
// CPU use over one interval, computed from two readings of the kernel's
// aggregate CPU counters (the "cpu" line of /proc/stat).

#include "oslinux/kernel/ProcStat.h"

namespace vantrel::metrics {

// Percentages of one sampling interval, neither rounded nor clamped. All four
// are NaN when no tick was counted or the counters could not be read.
struct CPUUsage {
    double system = 0.0;
    double user = 0.0;
    double idle = 0.0;
    double nice = 0.0;
};

// The four shares from the growth of the /proc/stat counters (USER_HZ ticks,
// 64-bit, never wrapping in practice):
//   user   = user            (the kernel already counts guest time inside user)
//   system = system + irq + softirq
//   idle   = idle + iowait   (a CPU waiting for I/O runs nothing)
//   nice   = nice            (guest_nice is already inside nice)
// steal is left out: the hypervisor gave that time to another machine, so it
// was neither busy nor idle here. Each share is its ticks divided by the total,
// then multiplied by 100. NaN in all four when no tick was counted, or when a
// share's counter went backwards (the counters were reset, as on a restored
// machine, and the interval has no meaning).
CPUUsage cpuUsageBetween(const os::CpuTimes& previous, const os::CpuTimes& current);

// All four NaN: no reading.
CPUUsage unknownCPUUsage();

// The share of one interval that the processors were busy: user, system and
// nice. Work started with nice (compilers, indexers, distributed computing) keeps
// the cores as busy as any other, and a machine full of it is not idle. The one
// busy/idle rule for the whole machine and for each processor alike.
double cpuLoad(const CPUUsage& usage);

} // namespace vantrel::metrics
