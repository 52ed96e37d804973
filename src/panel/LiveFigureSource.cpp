// The dashboard's readings from the metrics readers and the Linux layer.

#include "panel/DashboardFigureSource.h"

#include "metrics/VolumeList.h"
#include "metrics/figures/DashboardFigures.h"
#include "metrics/figures/FigureTexts.h"
#include "oslinux/kernel/CpuTemperature.h"

namespace vantrel::panel {
namespace {

class LiveFigureSource final : public DashboardFigureSource {
public:
    double sampleCPULoad() override { return figures::cpuLoad(system_.sampleCPUUsage()); }

    metrics::MemoryFigures memoryStatistics() override { return metrics::System::memoryStatistics(); }
    double memoryTotalGigabytes() override { return figures::memoryTotalGigabytes(); }

    std::optional<StorageReading> readStorage() override
    {
        // The volume holding the home folder, read afresh, so that space freed or
        // filled since the last opening shows; unknown figures are no reading, not 0.
        const auto disk = metrics::VolumeList::shared().shownVolume();
        if (!disk || !disk->figuresRead) {
            return std::nullopt;
        }
        StorageReading reading;
        reading.name = disk->name.value_or("");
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
