#pragma once
// The system metrics reader: CPU load, memory and the host's model. A small
// value type; its one stored field holds the previous CPU tick counters, every
// other operation belongs to the type and keeps no state. Each figure is computed straight from the Linux
// layer's record of its kernel file (CPUUsage.h and MemoryFigures.h give the
// two mappings the panels use; the host figures are mapped in System.cpp).

#include "metrics/CPUUsage.h"
#include "metrics/MemoryFigures.h"
#include "oslinux/kernel/ProcStat.h"

#include <string>

namespace vantrel::metrics {

enum class Unit { byte, kilobyte, megabyte, gigabyte };
// Bytes in one unit: 1, 1024, 1048576, 1073741824.
double rawValue(Unit unit);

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

    // The machine's model; "" when unknown.
    static std::string hardwareModel();
};

} // namespace vantrel::metrics
