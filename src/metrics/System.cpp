#include "metrics/System.h"

#include "metrics/HostQueries.h"
#include "oslinux/kernel/HardwareModel.h"
#include "oslinux/kernel/LoadAverage.h"
#include "oslinux/kernel/ProcStat.h"

#include <array>
#include <ctime>
#include <limits>

namespace vantrel::metrics {
namespace {

constexpr double kGigabyte = 1073741824.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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
    const auto current = hostCpuLoadInfo();
    if (!current) {
        return {kNaN, kNaN, kNaN, kNaN};
    }
    const CPUUsage usage = usageBetween(loadPrevious, *current);
    loadPrevious = *current;
    return usage;
}

CPUUsage System::usageBetween(const host_cpu_load_info& previous, const host_cpu_load_info& current)
{
    std::array<double, CPU_STATE_MAX> ticks{};
    for (int state = 0; state < CPU_STATE_MAX; ++state) {
        if (current.cpu_ticks[state] < previous.cpu_ticks[state]) {
            // 64-bit tick counters do not wrap: a smaller one means the counters
            // were reset, and this interval has no meaning.
            return {kNaN, kNaN, kNaN, kNaN};
        }
        ticks[state] = static_cast<double>(current.cpu_ticks[state] - previous.cpu_ticks[state]);
    }
    const double user = ticks[CPU_STATE_USER];
    const double system = ticks[CPU_STATE_SYSTEM];
    const double idle = ticks[CPU_STATE_IDLE];
    const double nice = ticks[CPU_STATE_NICE];
    const double total = user + system + nice + idle;
    return {system / total * 100.0, user / total * 100.0, idle / total * 100.0, nice / total * 100.0};
}

// Memory

MemoryFigures System::memoryStatistics()
{
    const auto pages = hostVmInfo64();
    if (!pages) {
        return {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    }
    return memoryFigures(*pages, QueryContext::shared().pageSize);
}

MemoryFigures System::memoryFigures(const vm_statistics64& pages, std::uint64_t pageSize)
{
    const double size = static_cast<double>(pageSize);
    const auto gigabytes = [size](std::uint64_t count) { return size * static_cast<double>(count) / kGigabyte; };
    const std::uint64_t usedPages = pages.active_count + pages.inactive_count + pages.speculative_count +
                                    pages.wire_count + pages.compressor_page_count;
    const std::uint64_t deductedPages = pages.purgeable_count + pages.external_page_count;
    MemoryFigures figures;
    figures.free = gigabytes(pages.free_count);
    figures.active = gigabytes(pages.active_count);
    figures.inactive = gigabytes(pages.inactive_count);
    figures.wired = gigabytes(pages.wire_count);
    figures.compressed = gigabytes(pages.compressor_page_count);
    figures.speculative = gigabytes(pages.speculative_count);
    figures.purgeable = gigabytes(pages.purgeable_count);
    figures.external = gigabytes(pages.external_page_count);
    figures.used = (size * static_cast<double>(usedPages) - size * static_cast<double>(deductedPages)) / kGigabyte;
    return figures;
}

double System::installedMemory(Unit unit)
{
    return static_cast<double>(hostBasicInfo().max_mem) / rawValue(unit);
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
    return hostBasicInfo().physical_cpu;
}

std::int64_t System::logicalCoreCount()
{
    return hostBasicInfo().logical_cpu;
}

std::array<double, 3> System::loadAverages(LOAD_AVG kind)
{
    std::array<double, 3> averages{};
    if (kind == LOAD_AVG::long_) {
        // Unscaled, as getloadavg(3) gives them.
        if (const auto load = os::readLoadAverage()) {
            averages = {load->oneMinute, load->fiveMinutes, load->fifteenMinutes};
        }
        return averages;
    }
    if (const auto info = hostLoadInfo()) {
        for (std::size_t index = 0; index < 3; ++index) {
            averages[index] = static_cast<double>(info->avenrun[index]) / 1000.0;
        }
    }
    return averages;
}

std::array<double, 3> System::machFactors()
{
    std::array<double, 3> factors{};
    if (const auto info = hostLoadInfo()) {
        for (std::size_t index = 0; index < 3; ++index) {
            factors[index] = static_cast<double>(info->mach_factor[index]) / 1000.0;
        }
    }
    return factors;
}

std::pair<std::int64_t, std::int64_t> System::taskAndThreadCounts()
{
    const auto info = processorSetLoadInfo();
    if (!info) {
        return {0, 0};
    }
    return {info->task_count, info->thread_count};
}

UptimeParts System::uptimeParts()
{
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
    const auto status = cpuPowerStatus();
    if (!status) {
        return {};
    }
    return {status->CPU_Speed_Limit, status->CPU_Available_CPUs, status->CPU_Scheduler_Limit};
}

ThermalLevel System::thermalWarningLevel()
{
    const auto level = metrics::thermalWarningLevel();
    if (!level) {
        return ThermalLevel::NotPublished;
    }
    switch (*level) {
    case kIOPMThermalWarningLevelNormal:
        return ThermalLevel::Normal;
    case kIOPMThermalWarningLevelDanger:
        return ThermalLevel::Danger;
    case kIOPMThermalWarningLevelCrisis:
        return ThermalLevel::Crisis;
    default:
        return ThermalLevel::Unknown;
    }
}

} // namespace vantrel::metrics
