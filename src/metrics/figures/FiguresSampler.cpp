/*
 * Turns readings from one FigureReader into the dashboard's figures and texts, and caches what
 * rarely changes. sample() asks for CPU load, memory, network and any extra need in a single read,
 * keeps that reading as reading_, and builds each card from it. The per-figure methods take
 * readings of their own from the same reader, so they share its interval bases with sample(). The
 * memory total is kept once a finite value has been read, and the temperature sensor is looked for
 * on the first ask only.
 */
#include "metrics/figures/FiguresSampler.h"

#include "metrics/figures/FigureTexts.h"

#include <cmath>

namespace vantrel::figures {

FiguresSampler::FiguresSampler(Clock clock) : reader_(std::move(clock)), reading_(metrics::emptyReading(0.0)) {}

void FiguresSampler::takeBaseReadings(metrics::Need extra)
{
    // Drops the network and per-processor bases before reading, so the read below starts those
    // intervals anew from now instead of from an older base.
    reader_.forgetBases(metrics::Need::network | metrics::Need::coreLoads);
    reader_.read(metrics::Need::cpuLoad | metrics::Need::network | extra);
}

double FiguresSampler::sampleCPULoad()
{
    return reader_.read(metrics::Need::cpuLoad).cpuLoad;
}

metrics::MemoryFigures FiguresSampler::sampleMemory()
{
    return metrics::System::memoryStatistics();
}

double FiguresSampler::memoryTotalGigabytes()
{
    // A NaN or infinite total is not kept: the next call reads again, just as the first call does.
    if (!memoryTotal_ || !std::isfinite(*memoryTotal_)) {
        memoryTotal_ = figures::memoryTotalGigabytes();
    }
    return *memoryTotal_;
}

std::shared_ptr<metrics::VolumeInfo> FiguresSampler::shownVolume()
{
    return volumes_.shownVolume();
}

NetworkFigures networkFigures(const metrics::LiveReading& reading)
{
    if (!std::isfinite(reading.downloadRate) || !std::isfinite(reading.uploadRate)) {
        return unknownRates();
    }
    // Both rates must be finite. If only one is unknown, the figures still report both as unknown.
    return {reading.downloadRate, reading.uploadRate, rateText(reading.downloadRate), rateText(reading.uploadRate)};
}

NetworkFigures FiguresSampler::sampleNetwork()
{
    return networkFigures(reader_.read(metrics::Need::network));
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
    // The sensor reports millidegrees, so 45500 becomes 45.5 °C.
    return static_cast<double>(*millidegrees) / 1000.0;
}

DashboardFigures FiguresSampler::sample(metrics::Need extra)
{
    reading_ = reader_.read(metrics::Need::cpuLoad | metrics::Need::memory | metrics::Need::network | extra);
    DashboardFigures figures;
    figures.cpu = {reading_.cpuLoad, cpuLoadText(reading_.cpuLoad)};
    figures.ram = ramFigures(reading_.memory, memoryTotalGigabytes());
    // The volume is looked up afresh on each sample. The shared_ptr lives until the end of this
    // statement, so the raw pointer stays valid during storageFigures; it may be null where there
    // is no such volume.
    figures.storage = storageFigures(shownVolume().get());
    figures.network = networkFigures(reading_);
    return figures;
}

} // namespace vantrel::figures
