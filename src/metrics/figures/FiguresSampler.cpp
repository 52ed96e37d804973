#include "metrics/figures/FiguresSampler.h"

#include "metrics/figures/FigureTexts.h"

#include <chrono>
#include <cmath>

namespace vantrel::figures {

FiguresSampler::FiguresSampler(Clock clock) : clock_(std::move(clock)) {}

void FiguresSampler::takeBaseReadings()
{
    system_.sampleCPUUsage();
    network_.rebase();
    network_.read();
    lastNetworkTime_ = clock_();
}

double FiguresSampler::sampleCPULoad()
{
    return cpuLoad(system_.sampleCPUUsage());
}

metrics::MemoryFigures FiguresSampler::sampleMemory()
{
    return metrics::System::memoryStatistics();
}

double FiguresSampler::memoryTotalGigabytes()
{
    if (!memoryTotal_ || !std::isfinite(*memoryTotal_)) {
        memoryTotal_ = figures::memoryTotalGigabytes();
    }
    return *memoryTotal_;
}

std::shared_ptr<metrics::VolumeInfo> FiguresSampler::shownVolume()
{
    return volumes_.shownVolume();
}

NetworkFigures FiguresSampler::sampleNetwork()
{
    const auto reading = network_.read();
    const double now = clock_();
    const double elapsed = now - lastNetworkTime_;
    lastNetworkTime_ = now;
    return reading ? networkFigures(reading->receivedGrowth, reading->sentGrowth, elapsed) : unknownRates();
}

bool FiguresSampler::hasCpuTemperatureSensor()
{
    if (!sensorSearched_) {
        sensor_ = os::CpuTemperatureSensor::find();
        sensorSearched_ = true;
    }
    return sensor_.has_value();
}

std::optional<double> FiguresSampler::cpuTemperature()
{
    if (!hasCpuTemperatureSensor()) {
        return std::nullopt;
    }
    const auto millidegrees = sensor_->readMillidegrees();
    if (!millidegrees) {
        return std::nullopt;
    }
    return static_cast<double>(*millidegrees) / 1000.0;
}

DashboardFigures FiguresSampler::sample()
{
    DashboardFigures figures;
    const double load = sampleCPULoad();
    figures.cpu = {load, cpuLoadText(load)};
    figures.ram = ramFigures(sampleMemory(), memoryTotalGigabytes());
    figures.storage = storageFigures(shownVolume().get());
    figures.network = sampleNetwork();
    return figures;
}

} // namespace vantrel::figures
