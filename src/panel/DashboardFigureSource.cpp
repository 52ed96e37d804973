// The dashboard's readings from the figures sampler, and the shared network meter.

#include "panel/DashboardFigureSource.h"

#include "metrics/figures/FiguresSampler.h"

#include <optional>

namespace vantrel::panel {
namespace {

class LiveFigureSource final : public DashboardFigureSource {
public:
    double sampleCPULoad() override { return sampler_.sampleCPULoad(); }
    metrics::MemoryFigures memoryStatistics() override { return sampler_.sampleMemory(); }
    double memoryTotalGigabytes() override { return sampler_.memoryTotalGigabytes(); }

    std::optional<StorageReading> readStorage() override
    {
        const auto disk = sampler_.shownVolume();
        if (!disk || !disk->figuresRead) {
            return std::nullopt;
        }
        StorageReading reading;
        reading.name = disk->name && !disk->name->empty() ? *disk->name : "/";
        reading.capacity = disk->capacity;
        reading.available = disk->available;
        return reading;
    }

    std::optional<double> cpuTemperature() override { return sampler_.cpuTemperature(); }
    bool hasCpuTemperatureSensor() override { return sampler_.hasCpuTemperatureSensor(); }

    void startNetworkMonitor(metrics::GSNetworkSpeed::Handler handler) override
    {
        metrics::GSNetworkSpeed::shareNetworkSpeed().startMonitor(std::move(handler));
    }

    void stopNetworkMonitor() override { metrics::GSNetworkSpeed::shareNetworkSpeed().stop(); }

private:
    figures::FiguresSampler sampler_;
};

} // namespace

std::unique_ptr<DashboardFigureSource> makeLiveFigureSource()
{
    return std::make_unique<LiveFigureSource>();
}

} // namespace vantrel::panel
