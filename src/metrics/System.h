#pragma once
// The system metrics reader: CPU load, memory, host information, load averages,
// uptime, thermal and CPU power status. A small value type; its one stored
// field holds the previous CPU tick counters, every other operation belongs to
// the type and keeps no state.

#include "metrics/HostRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel::metrics {

// Percentages of one sampling interval, neither rounded nor clamped. All four
// are NaN when no tick was counted or the counters could not be read.
struct CPUUsage {
    double system = 0.0;
    double user = 0.0;
    double idle = 0.0;
    double nice = 0.0;
};

// Memory figures in gigabytes of 1073741824 bytes. All NaN when the kernel's
// figures could not be read, which a display treats as "no reading".
struct MemoryFigures {
    double free = 0.0;
    double active = 0.0;
    double inactive = 0.0;
    double wired = 0.0;
    double compressed = 0.0;
    double speculative = 0.0;
    double purgeable = 0.0;
    double external = 0.0;
    double used = 0.0;
};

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
    // The previous sample's counters; all zero at first, so the first sample covers the time since boot.
    host_cpu_load_info loadPrevious;

    // CPU use since the previous call, which it replaces. A counter that went
    // backwards (a restored machine) gives NaN for that interval and starts anew;
    // a failed read gives NaN and keeps loadPrevious.
    CPUUsage sampleCPUUsage();
    // The arithmetic of one interval, from the previous and the current counters.
    static CPUUsage usageBetween(const host_cpu_load_info& previous, const host_cpu_load_info& current);

    // Memory
    static MemoryFigures memoryStatistics();
    static MemoryFigures memoryFigures(const vm_statistics64& pages, std::uint64_t pageSize);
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
