#include "metrics/System.h"

#include "oslinux/kernel/CpuFrequency.h"
#include "oslinux/kernel/CpuTopology.h"
#include "oslinux/kernel/HardwareModel.h"
#include "oslinux/kernel/LoadAverage.h"
#include "oslinux/kernel/MemoryBlocks.h"
#include "oslinux/kernel/ProcessTable.h"
#include "oslinux/kernel/ThermalZones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

namespace vantrel::metrics {
namespace {

// The process-wide query context, made once on first use from any thread: the
// kernel files sampled on every tick, kept open (one pread and a parse per sample).
struct QueryContext {
    os::ProcStatFile stat;
    os::MeminfoFile meminfo;

    static QueryContext& shared()
    {
        static QueryContext context;
        return context;
    }
};

// Load figures go through thousandths, as the kernel's fixed-point load
// averages are published with three decimals.
double thousandths(double value)
{
    return static_cast<double>(std::lround(value * 1000.0)) / 1000.0;
}

// A thermal zone's level against its trip points: Crisis at or above a
// "critical" one, Danger at or above a "hot" one, else Normal.
int zoneSeverity(const os::ThermalZone& zone)
{
    int severity = 0;
    for (const auto& trip : zone.tripPoints) {
        if (!trip.temperature || *trip.temperature <= 0 || zone.temperature < *trip.temperature) {
            continue;
        }
        if (trip.type == "critical") {
            severity = std::max(severity, 2);
        } else if (trip.type == "hot") {
            severity = std::max(severity, 1);
        }
    }
    return severity;
}

} // namespace

double rawValue(Unit unit)
{
    switch (unit) {
    case Unit::byte:
        return 1.0;
    case Unit::kilobyte:
        return 1024.0;
    case Unit::megabyte:
        return 1048576.0;
    case Unit::gigabyte:
        return 1073741824.0;
    }
    return 1.0;
}

std::optional<Unit> unitFromRawValue(double raw)
{
    for (const Unit unit : {Unit::byte, Unit::kilobyte, Unit::megabyte, Unit::gigabyte}) {
        if (rawValue(unit) == raw) {
            return unit;
        }
    }
    return std::nullopt;
}

std::string_view rawValue(ThermalLevel level)
{
    switch (level) {
    case ThermalLevel::Normal:
        return "Normal";
    case ThermalLevel::Danger:
        return "Danger";
    case ThermalLevel::Crisis:
        return "Crisis";
    case ThermalLevel::NotPublished:
        return "Not Published";
    case ThermalLevel::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

std::optional<ThermalLevel> thermalLevelFromRawValue(std::string_view raw)
{
    for (const ThermalLevel level : {ThermalLevel::Normal, ThermalLevel::Danger, ThermalLevel::Crisis,
                                     ThermalLevel::NotPublished, ThermalLevel::Unknown}) {
        if (rawValue(level) == raw) {
            return level;
        }
    }
    return std::nullopt;
}

// CPU

CPUUsage System::sampleCPUUsage()
{
    const auto current = QueryContext::shared().stat.readCpuTimes();
    if (!current) {
        return unknownCPUUsage();
    }
    const CPUUsage usage = cpuUsageBetween(loadPrevious, *current);
    loadPrevious = *current;
    return usage;
}

// Memory

MemoryFigures System::memoryStatistics()
{
    const auto meminfo = QueryContext::shared().meminfo.read();
    const auto figures = meminfo ? memoryFigures(*meminfo) : std::nullopt;
    return figures.value_or(unknownMemoryFigures());
}

double System::installedMemory(Unit unit)
{
    // The online blocks of /sys/devices/system/memory (block_size_bytes times the
    // online memoryN), else MemTotal of /proc/meminfo; 0 when neither is listed.
    double bytes = 0.0;
    if (const auto blocks = os::readMemoryBlocks()) {
        bytes = static_cast<double>(blocks->blockSizeBytes * blocks->onlineBlocks);
    } else if (const auto meminfo = os::readMeminfo(); meminfo && meminfo->memTotal) {
        bytes = static_cast<double>(*meminfo->memTotal * 1024);
    }
    return bytes / rawValue(unit);
}

// Host information

std::string System::hardwareModel()
{
    // The classic query fills a buffer of 128 bytes, its NUL included, and fails for a longer name.
    constexpr std::size_t kBufferSize = 128;
    auto model = os::readHardwareModel();
    if (!model || model->size() + 1 > kBufferSize) {
        return "";
    }
    return *model;
}

std::int64_t System::physicalCoreCount()
{
    // The distinct (package, core) pairs among the online CPUs of /sys/devices/system/cpu.
    const auto topology = os::readCpuTopology();
    return topology ? topology->physicalCores : 0;
}

std::int64_t System::logicalCoreCount()
{
    // The online CPUs of /sys/devices/system/cpu/online.
    const auto topology = os::readCpuTopology();
    return topology ? topology->logicalCpus : 0;
}

std::array<double, 3> System::loadAverages(LOAD_AVG kind)
{
    // The three run-queue averages of /proc/loadavg: short in thousandths,
    // long unrounded, as getloadavg(3) gives them.
    std::array<double, 3> averages{};
    if (const auto load = os::readLoadAverage()) {
        averages = {load->oneMinute, load->fiveMinutes, load->fifteenMinutes};
        if (kind == LOAD_AVG::short_) {
            for (double& average : averages) {
                average = thousandths(average);
            }
        }
    }
    return averages;
}

std::array<double, 3> System::machFactors()
{
    // Linux has no mach factor; the nearest honest figure is the idle capacity:
    // the online CPUs (/sys/devices/system/cpu/online, 1 where unlisted) less
    // each /proc/loadavg average, not below 0, in thousandths.
    std::array<double, 3> factors{};
    const auto load = os::readLoadAverage();
    if (!load) {
        return factors;
    }
    const auto online = os::readOnlineCpus();
    const double cpus = online ? static_cast<double>(online->size()) : 1.0;
    const std::array<double, 3> averages{load->oneMinute, load->fiveMinutes, load->fifteenMinutes};
    for (std::size_t index = 0; index < 3; ++index) {
        factors[index] = thousandths(std::max(0.0, cpus - averages[index]));
    }
    return factors;
}

std::pair<std::int64_t, std::int64_t> System::taskAndThreadCounts()
{
    // Tasks are the processes listed in /proc, threads the count of scheduling
    // entities in /proc/loadavg (0 where it cannot be read).
    const auto processes = os::countProcesses();
    if (!processes) {
        return {0, 0};
    }
    const auto load = os::readLoadAverage();
    return {*processes, load ? static_cast<std::int64_t>(load->schedulingEntities) : 0};
}

UptimeParts System::uptimeParts()
{
    // From the btime line of /proc/stat.
    const auto bootTime = os::readBootTime();
    if (!bootTime) {
        return {};
    }
    return splitUptime(static_cast<std::int64_t>(std::time(nullptr)) - *bootTime);
}

UptimeParts System::splitUptime(std::int64_t seconds)
{
    UptimeParts parts;
    parts.days = seconds / 86400;
    const std::int64_t rest = seconds - parts.days * 86400;
    parts.hours = rest / 3600;
    const std::int64_t rest2 = rest - parts.hours * 3600;
    parts.minutes = rest2 / 60;
    parts.seconds = rest2 - parts.minutes * 60;
    return parts;
}

CPUPowerLimits System::cpuPowerLimits()
{
    // From cpufreq: the speed limit is the lowest scaling_max_freq /
    // cpuinfo_max_freq over the online CPUs; the available CPUs are the online
    // ones; Linux puts no system-wide cap on the scheduler, so its limit is 100.
    const auto cpus = os::readCpuFrequencyLimits();
    std::optional<double> limit;
    for (const auto& cpu : cpus) {
        if (cpu.cpuinfoMaxFreq && cpu.scalingMaxFreq && *cpu.cpuinfoMaxFreq > 0 && *cpu.scalingMaxFreq >= 0) {
            const double percent = std::min(100.0, 100.0 * static_cast<double>(*cpu.scalingMaxFreq) /
                                                       static_cast<double>(*cpu.cpuinfoMaxFreq));
            limit = std::min(limit.value_or(100.0), percent);
        }
    }
    if (!limit) {
        return {};
    }
    return {*limit, static_cast<std::int64_t>(cpus.size()), 100.0};
}

ThermalLevel System::thermalWarningLevel()
{
    // The worst level over the zones of /sys/class/thermal (zoneSeverity);
    // not published when no zone reports a temperature.
    const auto zones = os::readThermalZones();
    if (zones.empty()) {
        return ThermalLevel::NotPublished;
    }
    int worst = 0;
    for (const auto& zone : zones) {
        worst = std::max(worst, zoneSeverity(zone));
    }
    return worst == 2 ? ThermalLevel::Crisis : worst == 1 ? ThermalLevel::Danger : ThermalLevel::Normal;
}

} // namespace vantrel::metrics
