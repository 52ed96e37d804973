#include "metrics/Sensors.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vantrel::metrics {
namespace {

constexpr std::array<std::string_view, 3> kProcessorChips{"coretemp", "k10temp", "zenpower"};
constexpr std::array<std::string_view, 3> kGraphicsChips{"amdgpu", "nouveau", "radeon"};
constexpr std::array<std::string_view, 2> kDriveChips{"nvme", "drivetemp"};
// Zones that describe the processor package: a processor chip measures the same.
constexpr std::array<std::string_view, 4> kProcessorZones{"x86_pkg_temp", "cpu", "cpu-thermal", "cpu_thermal"};

template <std::size_t Size> bool among(const std::array<std::string_view, Size>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

double celsius(std::int64_t millidegrees)
{
    return static_cast<double>(millidegrees) / 1000.0;
}

std::optional<double> celsius(const std::optional<std::int64_t>& millidegrees)
{
    // Drivers without a limit publish 0 or a sentinel far beyond any real one.
    if (!millidegrees || *millidegrees <= 0 || *millidegrees >= 200000) {
        return std::nullopt;
    }
    return celsius(*millidegrees);
}

std::string inputLabel(const os::HwmonChip& chip, const std::optional<std::string>& label, std::string_view kind,
                       int index)
{
    if (label) {
        return *label;
    }
    return chip.name + " " + std::string(kind) + std::to_string(index);
}

// The reading a chip gives that is no temperature at all: drivers report a
// sensor not yet ready as 0 or a large negative error, and no hardware in a
// running machine stands below -40 or above 200 degrees.
bool plausible(std::int64_t millidegrees)
{
    return millidegrees > -40000 && millidegrees < 200000 && millidegrees != 0;
}

TemperatureReading reading(std::string label, const os::HwmonTemperature& temperature)
{
    return {std::move(label), celsius(temperature.millidegrees), celsius(temperature.maximum),
            celsius(temperature.critical)};
}

// Package and control temperatures before the cores and dies they sum up.
int processorRank(const TemperatureReading& reading)
{
    const std::string_view label = reading.label;
    if (label.starts_with("Package") || label == "Tdie") {
        return 0;
    }
    if (label == "Tctl") {
        return 1;
    }
    return 2;
}

} // namespace

SensorReadings sensorReadings(const std::vector<os::HwmonChip>& chips, const std::vector<os::ThermalZone>& zones)
{
    SensorReadings readings;
    bool processorChip = false;
    for (const auto& chip : chips) {
        const bool processor = among(kProcessorChips, chip.name);
        const bool graphics = among(kGraphicsChips, chip.name);
        const bool drive = among(kDriveChips, chip.name);
        processorChip = processorChip || processor;
        bool driveShown = false;
        for (const auto& temperature : chip.temperatures) {
            if (!plausible(temperature.millidegrees)) {
                continue;
            }
            if (drive) {
                // A drive's first input is its composite reading, the one its maker
                // rates; further inputs are spots on the controller.
                if (!driveShown) {
                    const std::string disk = chip.blockDevices.empty() ? chip.name : chip.blockDevices.front();
                    readings.drives.push_back({disk, celsius(temperature.millidegrees)});
                    driveShown = true;
                }
                continue;
            }
            if (processor) {
                readings.processor.push_back(
                    reading(inputLabel(chip, temperature.label, "temp", temperature.index), temperature));
            } else if (graphics) {
                readings.graphics.push_back(
                    reading(chip.name + " " + temperature.label.value_or("temp" + std::to_string(temperature.index)),
                            temperature));
            } else {
                readings.other.push_back(reading(temperature.label
                                                     ? chip.name + " " + *temperature.label
                                                     : inputLabel(chip, std::nullopt, "temp", temperature.index),
                                                 temperature));
            }
        }
        for (const auto& fan : chip.fans) {
            readings.fans.push_back({inputLabel(chip, fan.label, "fan", fan.index), fan.rpm});
        }
    }
    std::stable_sort(
        readings.processor.begin(), readings.processor.end(),
        [](const TemperatureReading& a, const TemperatureReading& b) { return processorRank(a) < processorRank(b); });
    for (const auto& zone : zones) {
        const std::string type = zone.type.value_or(zone.name);
        // A zone that registered a chip of its own (acpitz, iwlwifi_1, pch_*) is
        // already there under the same name.
        const bool covered =
            std::any_of(chips.begin(), chips.end(), [&type](const os::HwmonChip& chip) { return chip.name == type; }) ||
            (among(kProcessorZones, type) && processorChip);
        if (covered || !plausible(zone.temperature)) {
            continue;
        }
        std::optional<std::int64_t> critical;
        for (const auto& trip : zone.tripPoints) {
            if (trip.type == "critical") {
                critical = trip.temperature;
            }
        }
        TemperatureReading zoneReading{type, celsius(zone.temperature), std::nullopt, celsius(critical)};
        (among(kProcessorZones, type) ? readings.processor : readings.other).push_back(std::move(zoneReading));
    }
    return readings;
}

SensorReadings SensorReader::read()
{
    return sensorReadings(chips_.read(), os::readThermalZones());
}

} // namespace vantrel::metrics
