#pragma once
// Where the dashboard's readings come from: the metrics readers in the agent, a
// scripted source in tests. One place to change if the readings move.

#include "metrics/GSNetworkSpeed.h"
#include "metrics/MemoryFigures.h"
#include "oslinux/dispatch/Dispatch.h"

#include <functional>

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

    // The refresh's heartbeat: refresh at every tick (every 2 s), and once at
    // once when now says so; a second start replaces the first. By default a
    // timer of the dashboard's own; the machine's source follows the agent's sampler.
    virtual void startRefresh(std::function<void()> refresh, bool now);
    virtual void stopRefresh();
    virtual bool isRefreshing() const { return timer_ && timer_->isValid(); }

    // CPU load of the latest tick (the figures model's busy percent): over the
    // time since the previous reading, the very first since boot. NaN when no
    // tick was counted.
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

private:
    std::shared_ptr<dispatch::Timer> timer_;
};

// The machine's readings: the agent's sampler for CPU load and memory, the
// shared GSNetworkSpeed on the same sampler, and a figures sampler of the
// dashboard's own for the volume holding the home folder and the CPU package sensor.
std::unique_ptr<DashboardFigureSource> makeLiveFigureSource();

} // namespace vantrel::panel
