#pragma once
// The thermal zones (/sys/class/thermal/thermal_zoneN): temperature and trip points.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::os {

struct TripPoint {
    std::string type;                        // "critical", "hot", "passive", "active"
    std::optional<std::int64_t> temperature; // millidegrees Celsius
};

struct ThermalZone {
    std::string name;
    std::int64_t temperature = 0; // millidegrees Celsius
    std::vector<TripPoint> tripPoints;
    std::optional<std::string> type; // what the zone measures: "acpitz", "x86_pkg_temp", "iwlwifi_1"
};

// The zones that report a temperature, in the kernel's listing order.
std::vector<ThermalZone> readThermalZones();

} // namespace vantrel::os
