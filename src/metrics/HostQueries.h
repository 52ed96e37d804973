#pragma once
// The host queries of the system metrics reader: the Linux layer's records of
// /proc and /sys mapped, once and here only, onto the records of HostRecords.h.
// Each query is absent when its kernel file is missing or garbled.

#include "metrics/HostRecords.h"
#include "oslinux/kernel/Meminfo.h"
#include "oslinux/kernel/ProcStat.h"

#include <cstdint>
#include <optional>

namespace vantrel::metrics {

// The kernel's page size in bytes.
std::uint64_t systemPageSize();

// The process-wide query context, made once on first use from any thread: the
// kernel files sampled on every tick, kept open (one pread and a parse per
// sample), and the page size.
struct QueryContext {
    os::ProcStatFile stat;
    os::MeminfoFile meminfo;
    std::uint64_t pageSize = systemPageSize();

    static QueryContext& shared();
};

// HOST_CPU_LOAD_INFO, from the aggregate "cpu" line of /proc/stat (USER_HZ ticks,
// 64-bit, never wrapping in practice):
//   user   = user            (the kernel already counts guest time inside user)
//   system = system + irq + softirq
//   idle   = idle + iowait   (a CPU waiting for I/O runs nothing)
//   nice   = nice            (guest_nice is already inside nice)
// steal is left out: the hypervisor gave that time to another machine, so it
// was neither busy nor idle here.
host_cpu_load_info cpuLoadInfo(const os::CpuTimes& times);
std::optional<host_cpu_load_info> hostCpuLoadInfo();

// HOST_VM_INFO64, from /proc/meminfo (kB turned into pages of pageSize), mapped
// so that the classic formulas give Linux's own meaning:
//   free        = MemFree
//   active      = Active          (anonymous and file pages in use)
//   inactive    = Inactive
//   compressor  = Zswap           (the compressed pool; 0 without zswap)
//   wired       = MemTotal - MemFree - Active - Inactive - Zswap (kernel, slab,
//                 page tables, unevictable: what cannot be paged out), never below 0
//   speculative = 0               (Linux keeps no separate read-ahead count)
//   external + purgeable = MemAvailable - MemFree (what the kernel can hand out
//                 beyond its free pages), of which external is the file-backed
//                 part, Active(file) + Inactive(file), and purgeable the rest
//                 (reclaimable slab)
// so free + active + inactive + wired + compressed = MemTotal, and
// used = MemTotal - MemAvailable: procps free's "used", and the same share the
// classic memory card shows as a percent. Kernels before 3.14 publish no
// MemAvailable; there the deduction is Buffers + Cached + SReclaimable (htop's
// used). Absent without MemTotal and MemFree, or with MemFree above MemTotal.
std::optional<vm_statistics64> vmStatistics(const os::Meminfo& meminfo, std::uint64_t pageSize);
std::optional<vm_statistics64> hostVmInfo64();

// HOST_BASIC_INFO: max_mem from the online memory blocks of /sys/devices/system/memory
// (MemTotal where the kernel lists no blocks); logical_cpu the online CPUs;
// physical_cpu the distinct cores (package and core id) among them. 0 where unknown.
host_basic_info hostBasicInfo();

// HOST_LOAD_INFO from /proc/loadavg: avenrun in thousandths. Linux has no mach factor;
// the nearest honest figure is the idle capacity, logical CPUs less the load average,
// not below 0, in the same thousandths.
std::optional<host_load_info> hostLoadInfo();

// PROCESSOR_SET_LOAD_INFO: tasks are the processes listed in /proc, threads the
// kernel's count of scheduling entities in /proc/loadavg.
std::optional<processor_set_load_info> processorSetLoadInfo();

// The CPU power status from cpufreq: the speed limit is the lowest
// scaling_max_freq / cpuinfo_max_freq over the online CPUs; the available CPUs
// are the online ones; Linux puts no system-wide cap on the scheduler, so its
// limit is 100. Absent without cpufreq.
std::optional<CPUPowerStatus> cpuPowerStatus();

// The worst thermal warning level over the thermal zones: Crisis at or above a
// "critical" trip point, Danger at or above a "hot" one, else Normal. Absent when
// no zone reports a temperature (the level is not published).
std::optional<std::uint32_t> thermalWarningLevel();

} // namespace vantrel::metrics
