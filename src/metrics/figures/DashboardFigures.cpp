#include "metrics/figures/DashboardFigures.h"

#include "metrics/figures/FigureTexts.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace vantrel::figures {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

NetworkFigures unknownRates()
{
    return {kNaN, kNaN, std::string(kUnknownText), std::string(kUnknownText)};
}

} // namespace

RAMFigures ramFigures(const metrics::MemoryFigures& memory, double totalGigabytes)
{
    return {memory.used, totalGigabytes, usedMemoryText(memory.used), memoryTotalText(totalGigabytes)};
}

double memoryTotalGigabytes()
{
    // The installed memory falls back to MemTotal itself; 0 means neither is readable.
    const double installed = metrics::System::installedMemory(metrics::Unit::gigabyte);
    return installed > 0.0 ? installed : kNaN;
}

StorageFigures storageFigures(const metrics::VolumeInfo* volume)
{
    StorageFigures figures;
    if (volume == nullptr) {
        return figures;
    }
    figures.name = volume->name.value_or("");
    figures.freeBytes = volume->available;
    figures.capacityBytes = volume->capacity;
    figures.freeText = storageText(volume->available);
    figures.capacityText = storageCapacityText(volume->capacity);
    return figures;
}

NetworkFigures networkFigures(double receivedGrowth, double sentGrowth, double elapsedSeconds)
{
    NetworkFigures figures;
    if (!(elapsedSeconds > 0.0)) {
        return unknownRates();
    }
    figures.downloadRate = receivedGrowth / elapsedSeconds;
    figures.uploadRate = sentGrowth / elapsedSeconds;
    figures.downloadText = rateText(figures.downloadRate);
    figures.uploadText = rateText(figures.uploadRate);
    return figures;
}

FiguresSampler::Clock FiguresSampler::steadyClock()
{
    return [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
}

FiguresSampler::FiguresSampler(Clock clock) : clock_(std::move(clock))
{
    system_.sampleCPUUsage();
    network_.read();
    last_ = clock_();
    totalGigabytes_ = memoryTotalGigabytes();
}

DashboardFigures FiguresSampler::sample()
{
    DashboardFigures figures;
    const double load = cpuLoad(system_.sampleCPUUsage());
    figures.cpu = {load, cpuLoadText(load)};

    figures.ram = ramFigures(metrics::System::memoryStatistics(), totalGigabytes_);

    const auto volumes = metrics::VolumeInfo::mountedVolumes();
    figures.storage = storageFigures(volumes.empty() ? nullptr : volumes.front().get());

    const auto reading = network_.read();
    const double now = clock_();
    const double elapsed = now - last_;
    last_ = now;
    if (reading) {
        figures.network = networkFigures(reading->receivedGrowth, reading->sentGrowth, elapsed);
    } else {
        figures.network = unknownRates();
    }
    return figures;
}

} // namespace vantrel::figures
