#pragma once
// Where the dashboard's readings come from: the metrics readers in the agent, a
// scripted source in tests. One place to change if the readings move.

#include "metrics/GSNetworkSpeed.h"
#include "metrics/MemoryFigures.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::panel {

// The volume the storage card shows.
struct StorageReading {
    std::string name; // the volume's label, else "/"
    std::int64_t capacity = 0;
    std::int64_t available = 0;
};

class DashboardFigureSource {
public:
    virtual ~DashboardFigureSource() = default;

    // CPU load since the previous call (the figures model's busy percent); the
    // first call covers the time since boot. NaN when no tick was counted.
    virtual double sampleCPULoad() = 0;
    virtual metrics::MemoryFigures memoryStatistics() = 0;
    // The memory the total label names, in gigabytes; NaN when unknown.
    virtual double memoryTotalGigabytes() = 0;
    // The start-up volume read afresh; none on a machine without one.
    virtual std::optional<StorageReading> readStorage() = 0;
    // Degrees Celsius of the CPU package; none where the kernel publishes none.
    virtual std::optional<double> cpuTemperature() = 0;
    // Whether the machine publishes a CPU temperature at all: without one the
    // card says so rather than showing a unit alone. A source that cannot tell has one.
    virtual bool hasCpuTemperatureSensor() { return true; }

    // The shared network meter: start measuring into handler, and stop.
    virtual void startNetworkMonitor(metrics::GSNetworkSpeed::Handler handler) = 0;
    virtual void stopNetworkMonitor() = 0;
};

// The machine's readings: a figures sampler of the dashboard's own (CPU, memory,
// the volume holding the home folder, the CPU package sensor) and the shared
// GSNetworkSpeed.
std::unique_ptr<DashboardFigureSource> makeLiveFigureSource();

} // namespace vantrel::panel
