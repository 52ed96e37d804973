// The dashboard's readings from the metrics readers and the Linux layer.

#include "panel/DashboardFigureSource.h"

#include "metrics/VolumeList.h"
#include "metrics/figures/DashboardFigures.h"
#include "metrics/figures/FigureTexts.h"
#include "oslinux/kernel/CpuTemperature.h"

#include <cmath>
#include <optional>

namespace vantrel::panel {
namespace {

class LiveFigureSource final : public DashboardFigureSource {
public:
    double sampleCPULoad() override { return figures::cpuLoad(system_.sampleCPUUsage()); }

    metrics::MemoryFigures memoryStatistics() override { return metrics::System::memoryStatistics(); }
    // The installed memory is read once (hundreds of memory-block files on a large
    // machine), not at every opening: it changes only when memory is hot-plugged.
    // An unreadable total is asked again.
    double memoryTotalGigabytes() override
    {
        if (!memoryTotal_ || !std::isfinite(*memoryTotal_)) {
            memoryTotal_ = figures::memoryTotalGigabytes();
        }
        return *memoryTotal_;
    }

    std::optional<StorageReading> readStorage() override
    {
        // The volume holding the home folder, read afresh, so that space freed or
        // filled since the last opening shows.
        const auto disk = volumes_.shownVolume();
        if (!disk || !disk->figuresRead) {
            return std::nullopt;
        }
        StorageReading reading;
        reading.name = disk->name && !disk->name->empty() ? *disk->name : "/";
        reading.capacity = disk->capacity;
        reading.available = disk->available;
        return reading;
    }

    std::optional<double> cpuTemperature() override
    {
        if (!sensorSearched_) {
            sensor_ = os::CpuTemperatureSensor::find();
            sensorSearched_ = true;
        }
        if (!sensor_) {
            return std::nullopt;
        }
        const auto millidegrees = sensor_->readMillidegrees();
        if (!millidegrees) {
            return std::nullopt;
        }
        return static_cast<double>(*millidegrees) / 1000.0;
    }

    void startNetworkMonitor(metrics::GSNetworkSpeed::Handler handler) override
    {
        metrics::GSNetworkSpeed::shareNetworkSpeed().startMonitor(std::move(handler));
    }

    void stopNetworkMonitor() override { metrics::GSNetworkSpeed::shareNetworkSpeed().stop(); }

private:
    metrics::VolumeList volumes_;
    std::optional<double> memoryTotal_;
    metrics::System system_;
    bool sensorSearched_ = false;
    std::optional<os::CpuTemperatureSensor> sensor_;
};

} // namespace

std::unique_ptr<DashboardFigureSource> makeLiveFigureSource()
{
    return std::make_unique<LiveFigureSource>();
}

} // namespace vantrel::panel
