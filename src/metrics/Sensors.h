#pragma once
// The machine's temperatures and fans, sorted into where a user looks for them:
// the processor's own sensors, the graphics card's, each drive's, and the rest
// (chipset, Wi-Fi, board, ACPI zones); every fan with its speed. A thermal zone
// counts only where no hwmon chip measures the same thing.

#include "oslinux/kernel/HardwareMonitors.h"
#include "oslinux/kernel/ThermalZones.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::metrics {

struct TemperatureReading {
    std::string label; // "Package id 0", "Core 2", "Tctl", "amdgpu edge", "acpitz"
    double celsius = 0.0;
    std::optional<double> highCelsius;     // the chip's own warning line, where it gives one
    std::optional<double> criticalCelsius; // where the hardware throttles or stops
};

struct DriveTemperature {
    std::string disk; // the block device, "nvme0n1", "sda"; the chip's name where none is linked
    double celsius = 0.0;
};

struct FanReading {
    std::string label; // the chip's label, else "thinkpad fan1"
    std::int64_t rpm = 0;
};

struct SensorReadings {
    std::vector<TemperatureReading> processor; // package (or Tctl/Tdie) first, then cores and dies
    std::vector<TemperatureReading> graphics;
    std::vector<DriveTemperature> drives;
    std::vector<TemperatureReading> other;
    std::vector<FanReading> fans;

    bool empty() const
    {
        return processor.empty() && graphics.empty() && drives.empty() && other.empty() && fans.empty();
    }
};

SensorReadings sensorReadings(const std::vector<os::HwmonChip>& chips, const std::vector<os::ThermalZone>& zones);

// The chips (kept by the reader between readings) and the zones read now.
class SensorReader {
public:
    SensorReadings read();

private:
    os::HardwareMonitorReader chips_;
};

} // namespace vantrel::metrics
