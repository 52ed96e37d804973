#pragma once
// The host queries of the system metrics reader, answered from the kernel's own
// files under the system root. Each fills a record of KernelRecords.h and
// returns KERN_SUCCESS, or KERN_FAILURE with the record left as it was when the
// file is missing or garbled.

#include "oslinux/kernel/KernelRecords.h"
#include "oslinux/kernel/SystemFiles.h"

#include <cstdint>
#include <mutex>

namespace vantrel::os {

// The process's handle on the host's counters, like mach_host_self(): it keeps
// /proc/stat and /proc/meminfo open, so each sample costs one pread and a parse.
class HostPort {
public:
    // HOST_CPU_LOAD_INFO, from the aggregate "cpu" line of /proc/stat (USER_HZ ticks,
    // 64-bit, never wrapping in practice):
    //   user   = user            (the kernel already counts guest time inside user)
    //   system = system + irq + softirq
    //   idle   = idle + iowait   (a CPU waiting for I/O runs nothing)
    //   nice   = nice            (guest_nice is already inside nice)
    // steal is left out: the hypervisor gave that time to another machine, so it
    // was neither busy nor idle here.
    kern_return_t cpuLoadInfo(host_cpu_load_info& info);

    // HOST_VM_INFO64, from /proc/meminfo (kB turned into pages of vmKernelPageSize()),
    // mapped so that the classic formulas give Linux's own meaning:
    //   free        = MemFree
    //   active      = Active          (anonymous and file pages in use)
    //   inactive    = Inactive
    //   compressor  = Zswap           (the compressed pool; 0 without zswap)
    //   wired       = MemTotal - MemFree - Active - Inactive - Zswap (kernel, slab,
    //                 page tables, unevictable: what cannot be paged out), never below 0
    //   speculative = 0               (Linux keeps no separate read-ahead count)
    //   external    = Active(file) + Inactive(file)   (file-backed pages)
    //   purgeable   = SReclaimable    (slab the kernel frees on demand)
    // so free + active + inactive + wired + compressed = MemTotal, and
    // used = MemTotal - MemFree - external - purgeable. That deduction is kept
    // within [MemAvailable - MemFree, Buffers + Cached + SReclaimable], so used lies
    // between procps free's used (MemTotal - MemAvailable) and htop's used
    // (MemTotal - MemFree - Buffers - Cached - SReclaimable).
    kern_return_t vmInfo64(vm_statistics64& info);

private:
    std::mutex mutex_;
    KeptOpenFile stat_{"/proc/stat"};
    KeptOpenFile meminfo_{"/proc/meminfo"};
};

// The one host port of the process, made on first use.
HostPort& mach_host_self();

// The kernel's page size in bytes.
std::uint64_t vmKernelPageSize();

// HOST_BASIC_INFO: max_mem from the online memory blocks of /sys/devices/system/memory
// (MemTotal when the kernel does not list blocks); logical_cpu the online CPUs;
// physical_cpu the distinct cores (package and core id) among them.
kern_return_t hostBasicInfo(host_basic_info& info);

// HOST_LOAD_INFO from /proc/loadavg: avenrun in thousandths. Linux has no mach factor;
// the nearest honest figure is the idle capacity, logical CPUs less the load average,
// not below 0, in the same thousandths.
kern_return_t hostLoadInfo(host_load_info& info);

// Like getloadavg(3), from /proc/loadavg: fills up to count (at most 3) averages and
// returns how many, or -1.
int getloadavg(double averages[], int count);

// PROCESSOR_SET_LOAD_INFO: tasks are the processes listed in /proc, threads the
// kernel's count of scheduling entities in /proc/loadavg.
kern_return_t processorSetLoadInfo(processor_set_load_info& info);

// Like sysctl {CTL_KERN, KERN_BOOTTIME}: the "btime" line of /proc/stat. 0, or -1.
int sysctlBootTime(timeval& bootTime);

} // namespace vantrel::os
