#pragma once

#include "metrics/figures/SteadyClock.h"
// The dashboard's figures read on demand, for whatever runs without the agent's
// heartbeat (the snapshot command) and for the figures that are no interval
// (memory total, the shown volume, the CPU temperature). Each interval figure
// (CPU load, network rates) covers the time since the same instance's previous
// reading of it; making an instance reads nothing.

#include "metrics/LiveSampler.h"
#include "metrics/MemoryFigures.h"
#include "metrics/System.h"
#include "metrics/VolumeInfo.h"
#include "metrics/VolumeList.h"
#include "metrics/figures/DashboardFigures.h"
#include "oslinux/kernel/CpuTemperature.h"

#include <functional>
#include <memory>
#include <optional>

namespace vantrel::figures {

class FiguresSampler {
public:
    // Seconds on any steady clock: the real one in the agent, a virtual one in tests.
    using Clock = std::function<double()>;

    explicit FiguresSampler(Clock clock = steadyClock());

    // Takes the base of the interval figures now: the CPU counters (with each
    // processor's when extra asks for them) and the network totals. Without it
    // the first CPU load covers the time since boot and the first rates are unknown.
    void takeBaseReadings(metrics::Need extra = metrics::Need::nothing);

    // The CPU load (cpuLoad) since the previous call; NaN when no tick was counted.
    double sampleCPULoad();
    // One reading of /proc/meminfo; all NaN when it cannot be read.
    metrics::MemoryFigures sampleMemory();
    // The memory the total label names (memoryTotalGigabytes()), read once: the
    // installed memory changes only when memory is hot-plugged, and reading it
    // walks hundreds of memory-block files on a large machine. An unreadable
    // total is asked again.
    double memoryTotalGigabytes();
    // The volume holding the home folder, read afresh, so that space freed or
    // filled since the last reading shows; none on a machine without one.
    std::shared_ptr<metrics::VolumeInfo> shownVolume();
    // Rates over the time since the previous call (or the base readings).
    NetworkFigures sampleNetwork();
    // Degrees Celsius of the CPU package; none where the kernel publishes none
    // (the sensor is looked for once).
    std::optional<double> cpuTemperature();
    // Whether the kernel publishes a CPU package temperature (looked for once).
    bool hasCpuTemperatureSensor();

    // All four cards' figures with their texts: CPU, memory and network over
    // the time since the previous sample, storage read afresh (a status bar
    // watches for days, unlike a panel that keeps its start-up reading). extra
    // adds to the one reading (each processor's load for the details).
    DashboardFigures sample(metrics::Need extra = metrics::Need::nothing);
    // The reading the latest sample() took.
    const metrics::LiveReading& lastReading() const { return reading_; }

private:
    metrics::FigureReader reader_;
    metrics::LiveReading reading_;
    metrics::VolumeList volumes_;
    std::optional<double> memoryTotal_;
    bool sensorSearched_ = false;
    std::optional<os::CpuTemperatureSensor> sensor_;
};

// The dashboard's network figures of a reading: its rates with their texts.
NetworkFigures networkFigures(const metrics::LiveReading& reading);

} // namespace vantrel::figures
