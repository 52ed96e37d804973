/*
 * Builds the dashboard's figure structs, pairing each number with its text from FigureTexts. An
 * unknown figure is NaN or an absent optional, and its text is the matching unknown or initial
 * text, never a zero.
 */
#include "metrics/figures/DashboardFigures.h"

#include "metrics/figures/FigureTexts.h"

#include <cmath>
#include <limits>

namespace vantrel::figures {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Both rates and both texts come from one NaN, so the text is whatever rateText gives for an
// unmeasured rate.
NetworkFigures unknownRates()
{
    return {kNaN, kNaN, rateText(kNaN), rateText(kNaN)};
}

RAMFigures ramFigures(const metrics::MemoryFigures& memory, double totalGigabytes)
{
    return {memory.used, totalGigabytes, usedMemoryText(memory.used), memoryTotalText(totalGigabytes)};
}

double memoryTotalGigabytes()
{
    // The installed memory falls back to MemTotal itself; 0 means neither is readable.
    const double installed = metrics::System::installedMemory(metrics::Unit::gigabyte);
    // A zero from installedMemory counts as unreadable and becomes NaN, which memoryTotalText
    // shows as "(–)".
    return installed > 0.0 ? installed : kNaN;
}

StorageFigures storageFigures(const metrics::VolumeInfo* volume)
{
    StorageFigures figures;
    if (volume == nullptr) {
        return figures;
    }
    // A volume without a name gets an empty name, and it keeps the default texts until figuresRead
    // is set.
    figures.name = volume->name.value_or("");
    if (!volume->figuresRead) {
        return figures; // unknown, never shown as 0 bytes free
    }
    figures.freeBytes = volume->available;
    figures.capacityBytes = volume->capacity;
    figures.freeText = storageText(volume->available);
    figures.capacityText = storageCapacityText(volume->capacity);
    return figures;
}

NetworkFigures networkFigures(double receivedGrowth, double sentGrowth, double elapsedSeconds)
{
    NetworkFigures figures;
    // The negated test sends a NaN, zero or negative interval to unknownRates, so there is no
    // division by zero. For example, 50000 bytes over 2 seconds gives 25000 bytes per second.
    if (!(elapsedSeconds > 0.0)) {
        return unknownRates();
    }
    figures.downloadRate = receivedGrowth / elapsedSeconds;
    figures.uploadRate = sentGrowth / elapsedSeconds;
    figures.downloadText = rateText(figures.downloadRate);
    figures.uploadText = rateText(figures.uploadRate);
    return figures;
}

} // namespace vantrel::figures
