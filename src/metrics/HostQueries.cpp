/*
 * Converts the Linux layer's readings of /proc and /sys into the Mach-style host records, one
 * query per record. The CPU-load and memory queries sample through the shared QueryContext, whose
 * files stay open between calls. Every other query calls a fresh os reader each time. The pure
 * converters cpuLoadInfo and vmStatistics take their input as arguments, so their arithmetic can
 * run on given kernel figures. A query yields nullopt, or leaves a field 0, when its reader
 * returns nothing.
 */
#include "metrics/HostQueries.h"

#include "oslinux/kernel/CpuFrequency.h"
#include "oslinux/kernel/CpuTopology.h"
#include "oslinux/kernel/LoadAverage.h"
#include "oslinux/kernel/MemoryBlocks.h"
#include "oslinux/kernel/ProcessTable.h"
#include "oslinux/kernel/ThermalZones.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace vantrel::metrics {
namespace {

// Rounds to the nearest thousandth, so a load of 0.4567 becomes 456.7 and then 457.
integer_t scaled(double value)
{
    return static_cast<integer_t>(std::lround(value * LOAD_SCALE));
}

// Trip points without a temperature, or at 0 or below, are skipped, and so are those the zone has
// not reached. Types other than "critical" and "hot" never raise the level. Because std::max only
// raises it, the order of trip points does not matter. For example, a zone at 95000 with hot at
// 90000 and critical at 100000 gives Danger.
std::uint32_t zoneLevel(const os::ThermalZone& zone)
{
    std::uint32_t level = kIOPMThermalWarningLevelNormal;
    for (const auto& trip : zone.tripPoints) {
        if (!trip.temperature || *trip.temperature <= 0 || zone.temperature < *trip.temperature) {
            continue;
        }
        if (trip.type == "critical") {
            level = std::max(level, kIOPMThermalWarningLevelCrisis);
        } else if (trip.type == "hot") {
            level = std::max(level, kIOPMThermalWarningLevelDanger);
        }
    }
    return level;
}

} // namespace

std::uint64_t systemPageSize()
{
    const long size = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, so 4096 is used instead, which keeps the page size nonzero
    // for vmStatistics.
    return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
}

QueryContext& QueryContext::shared()
{
    static QueryContext context;
    return context;
}

host_cpu_load_info cpuLoadInfo(const os::CpuTimes& times)
{
    host_cpu_load_info info;
    info.cpu_ticks[CPU_STATE_USER] = times.user;
    info.cpu_ticks[CPU_STATE_NICE] = times.nice;
    info.cpu_ticks[CPU_STATE_SYSTEM] = times.system + times.irq + times.softirq;
    info.cpu_ticks[CPU_STATE_IDLE] = times.idle + times.iowait;
    return info;
}

std::optional<host_cpu_load_info> hostCpuLoadInfo()
{
    const auto times = QueryContext::shared().stat.readCpuTimes();
    return times ? std::optional(cpuLoadInfo(*times)) : std::nullopt;
}

std::optional<vm_statistics64> vmStatistics(const os::Meminfo& kb, std::uint64_t pageSize)
{
    // This guard makes total - free below unable to underflow, and a nonzero pageSize keeps the
    // division in pages from dividing by zero.
    if (!kb.memTotal || !kb.memFree || *kb.memFree > *kb.memTotal || pageSize == 0) {
        return std::nullopt;
    }
    // Integer division truncates each figure on its own: with 4096-byte pages, 6 kB gives 1 page.
    // The parts can therefore sum to a page or so below total.
    const auto pages = [pageSize](std::uint64_t kilobytes) { return kilobytes * 1024 / pageSize; };
    const std::uint64_t total = pages(*kb.memTotal);
    const std::uint64_t free = pages(*kb.memFree);
    const std::uint64_t inUse = total - free;
    // Each part is clamped to what remains of inUse, in the order active, inactive, compressed, so
    // wire_count never underflows. For example, with inUse 800, active 500 and inactive 400,
    // inactive becomes 300, compressed 0 and wire 0.
    const std::uint64_t active = std::min(pages(kb.active.value_or(0)), inUse);
    const std::uint64_t inactive = std::min(pages(kb.inactive.value_or(0)), inUse - active);
    const std::uint64_t compressed = std::min(pages(kb.zswap.value_or(0)), inUse - active - inactive);

    // With MemAvailable, the deduction is its excess over MemFree, and 0 when it is lower. Without
    // it, the deduction falls back to the buffer and cache sum.
    const std::uint64_t deductible =
        kb.memAvailable ? pages(*kb.memAvailable > *kb.memFree ? *kb.memAvailable - *kb.memFree : 0)
                        : pages(kb.buffers.value_or(0) + kb.cached.value_or(0) + kb.sReclaimable.value_or(0));
    // The chain deduction ≤ inUse and external ≤ deduction keeps purgeable_count = deduction -
    // external from underflowing.
    const std::uint64_t deduction = std::min(deductible, inUse);
    const std::uint64_t external = std::min(pages(kb.activeFile.value_or(0) + kb.inactiveFile.value_or(0)), deduction);

    vm_statistics64 info;
    info.free_count = free;
    info.active_count = active;
    info.inactive_count = inactive;
    info.compressor_page_count = compressed;
    info.wire_count = inUse - active - inactive - compressed;
    info.speculative_count = 0;
    info.external_page_count = external;
    info.purgeable_count = deduction - external;
    return info;
}

std::optional<vm_statistics64> hostVmInfo64()
{
    auto& context = QueryContext::shared();
    const auto meminfo = context.meminfo.read();
    return meminfo ? vmStatistics(*meminfo, context.pageSize) : std::nullopt;
}

host_basic_info hostBasicInfo()
{
    host_basic_info info;
    if (const auto blocks = os::readMemoryBlocks()) {
        // If there are no memory blocks and no MemTotal, max_mem stays 0. Without a topology, both
        // CPU counts stay 0.
        info.max_mem = blocks->blockSizeBytes * blocks->onlineBlocks;
    } else if (const auto meminfo = os::readMeminfo(); meminfo && meminfo->memTotal) {
        info.max_mem = *meminfo->memTotal * 1024;
    }
    if (const auto topology = os::readCpuTopology()) {
        info.logical_cpu = topology->logicalCpus;
        info.physical_cpu = topology->physicalCores;
    }
    return info;
}

std::optional<host_load_info> hostLoadInfo()
{
    const auto load = os::readLoadAverage();
    if (!load) {
        return std::nullopt;
    }
    const auto online = os::readOnlineCpus();
    // The CPU count falls back to 1 when the online list is unreadable. With 4 CPUs and a load of
    // 1.5, avenrun is 1500 and mach_factor is 2500.
    const double cpus = online ? static_cast<double>(online->size()) : 1.0;
    host_load_info info;
    const double averages[3] = {load->oneMinute, load->fiveMinutes, load->fifteenMinutes};
    for (int index = 0; index < 3; ++index) {
        info.avenrun[index] = scaled(averages[index]);
        info.mach_factor[index] = scaled(std::max(0.0, cpus - averages[index]));
    }
    return info;
}

std::optional<processor_set_load_info> processorSetLoadInfo()
{
    const auto processes = os::countProcesses();
    if (!processes) {
        return std::nullopt;
    }
    const auto load = os::readLoadAverage();
    processor_set_load_info info;
    // The process count is clamped to fit integer_t. The thread count is 0 when /proc/loadavg
    // fails even though /proc listed processes.
    info.task_count = static_cast<integer_t>(std::min<std::int64_t>(*processes, INT32_MAX));
    info.thread_count = load ? static_cast<integer_t>(std::min<std::uint64_t>(load->schedulingEntities, INT32_MAX)) : 0;
    return info;
}

std::optional<CPUPowerStatus> cpuPowerStatus()
{
    const auto cpus = os::readCpuFrequencyLimits();
    std::optional<double> limit;
    // Only CPUs with both frequencies count toward the limit. Each CPU's percent is capped at 100,
    // and the lowest one wins: a scaling_max_freq of 1500000 against a cpuinfo_max_freq of 3000000
    // gives 50.
    for (const auto& cpu : cpus) {
        if (cpu.cpuinfoMaxFreq && cpu.scalingMaxFreq && *cpu.cpuinfoMaxFreq > 0 && *cpu.scalingMaxFreq >= 0) {
            const double percent = std::min(100.0, 100.0 * static_cast<double>(*cpu.scalingMaxFreq) /
                                                       static_cast<double>(*cpu.cpuinfoMaxFreq));
            limit = std::min(limit.value_or(100.0), percent);
        }
    }
    if (!limit) {
        return std::nullopt;
    }
    // The available count is every entry returned, including those skipped above.
    return CPUPowerStatus{*limit, static_cast<std::int64_t>(cpus.size()), 100.0};
}

std::optional<std::uint32_t> thermalWarningLevel()
{
    const auto zones = os::readThermalZones();
    // The result is absent only for an empty zone list. A zone with no trip reached still
    // contributes Normal.
    if (zones.empty()) {
        return std::nullopt;
    }
    std::uint32_t worst = kIOPMThermalWarningLevelNormal;
    for (const auto& zone : zones) {
        worst = std::max(worst, zoneLevel(zone));
    }
    return worst;
}

} // namespace vantrel::metrics
