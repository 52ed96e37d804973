#pragma once
// The system metrics reader: CPU load, memory, host information, load averages,
// uptime, thermal and CPU power status. A small value type; its one stored
// field holds the previous CPU tick counters, every other operation belongs to
// the type and keeps no state. Each figure is computed straight from the Linux
// layer's record of its kernel file (CPUUsage.h and MemoryFigures.h give the
// two mappings the panels use; the host figures are mapped in System.cpp).

#include "metrics/CPUUsage.h"
#include "metrics/MemoryFigures.h"
#include "oslinux/kernel/ProcStat.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel::metrics {

enum class Unit { byte, kilobyte, megabyte, gigabyte };
double rawValue(Unit unit);
// A unit only for an exact raw value (1.0, 1024.0, 1048576.0, 1073741824.0).
std::optional<Unit> unitFromRawValue(double raw);

enum class LOAD_AVG { short_, long_ };

enum class ThermalLevel { Normal, Danger, Crisis, NotPublished, Unknown };
std::string_view rawValue(ThermalLevel level);
// A level only for an exact raw text ("Not Published", not "NotPublished").
std::optional<ThermalLevel> thermalLevelFromRawValue(std::string_view raw);

struct UptimeParts {
    std::int64_t days = 0;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
};

struct CPUPowerLimits {
    double speedLimit = -1.0;
    std::int64_t availableCPUs = -1;
    double schedulerLimit = -1.0;
};

class System {
public:
    // The previous sample's /proc/stat counters; all zero at first, so the first
    // sample covers the time since boot.
    os::CpuTimes loadPrevious;

    // CPU use since the previous call (cpuUsageBetween), which it replaces. A
    // counter that went backwards (a restored machine) gives NaN for that
    // interval and starts anew; a failed read gives NaN and keeps loadPrevious.
    CPUUsage sampleCPUUsage();

    // Memory: one reading of /proc/meminfo (memoryFigures); all NaN when it cannot be read.
    static MemoryFigures memoryStatistics();
    // Installed memory in unit; 0 when unknown.
    static double installedMemory(Unit unit);

    // Host information; "" and 0 when unknown.
    static std::string hardwareModel();
    static std::int64_t physicalCoreCount();
    static std::int64_t logicalCoreCount();

    // Three averages (1, 5 and 15 minutes); zeros when unknown.
    static std::array<double, 3> loadAverages(LOAD_AVG kind);
    static std::array<double, 3> machFactors();
    // Tasks, threads; 0 and 0 when unknown.
    static std::pair<std::int64_t, std::int64_t> taskAndThreadCounts();

    static UptimeParts uptimeParts();
    static UptimeParts splitUptime(std::int64_t seconds);

    // -1.0, -1, -1.0 when the CPUs publish no frequency limits.
    static CPUPowerLimits cpuPowerLimits();
    static ThermalLevel thermalWarningLevel();
};

} // namespace vantrel::metrics
