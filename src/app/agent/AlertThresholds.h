#pragma once
// The lines of the figure alerts (FigureAlerts.h) and what a reading past them is.

#include <cstddef>
#include <optional>

namespace vantrel {

enum class AlertKind { batteryLow, processorHot, memoryPressure, storageFull };
inline constexpr std::size_t alertKindCount = 4;

struct AlertThresholds {
    double batteryPercent = 10.0;        // at or below, while discharging
    double processorCelsius = 90.0;      // at or above
    double memoryPressurePercent = 25.0; // "some" share of the last 60 s, at or above
    double storageUsedPercent = 95.0;    // at or above
};

// What one tick saw; absent where the machine has no such figure (or the
// battery charges: a low battery on mains is no alarm).
struct AlertReadings {
    std::optional<double> dischargingBatteryPercent;
    std::optional<double> processorCelsius;
    std::optional<double> memoryPressurePercent;
    std::optional<double> storageUsedPercent;
};

// Whether value can be kind's line: percentages from 1 to 99, temperatures from 40 to 120 °C.
inline bool alertThresholdAccepted(AlertKind kind, double value)
{
    return kind == AlertKind::processorHot ? value >= 40.0 && value <= 120.0 : value >= 1.0 && value <= 99.0;
}

} // namespace vantrel
