/*
 * Builds a list of thermal zones from /sys/class/thermal, reading each thermal_zone entry's
 * temperature, type and numbered trip points through the system-file helpers. A zone whose temp
 * file gives no number is left out. A listing error ends the walk with the zones found so far.
 */
#include "oslinux/kernel/ThermalZones.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/SystemFiles.h"

#include <filesystem>

namespace vantrel::os {
namespace {

// The kernel allows a zone a few dozen trip points at most.
constexpr int kMostTripPoints = 64;

} // namespace

std::vector<ThermalZone> readThermalZones()
{
    constexpr std::string_view folder = "/sys/class/thermal";
    std::vector<ThermalZone> zones;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(systemPath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with("thermal_zone")) {
            continue;
        }
        const std::string zone = std::string(folder) + "/" + name;
        const auto temperature = readSystemNumber(zone + "/temp");
        if (!temperature) {
            continue;
        }
        ThermalZone record{name, *temperature, {}, readSystemLine(zone + "/type")};
        // Trip points are read from 0 upward until the first missing type file; a trip point whose
        // temperature cannot be read keeps its type with no temperature.
        for (int trip = 0; trip < kMostTripPoints; ++trip) {
            const std::string prefix = zone + "/trip_point_" + std::to_string(trip);
            auto type = readSystemLine(prefix + "_type");
            if (!type) {
                break;
            }
            record.tripPoints.push_back({std::move(*type), readSystemNumber(prefix + "_temp")});
        }
        zones.push_back(std::move(record));
    }
    return zones;
}

} // namespace vantrel::os
