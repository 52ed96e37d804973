/*
 * Walks /sys folders under the system root and reads small number and text files to compute the
 * CPU speed limit and the worst thermal warning level. forEachEntry iterates the rooted folder but
 * hands visit the path without the root, in the same form that readNumber and readSystemLine take.
 */
#include "oslinux/kernel/PowerStatus.h"

#include "oslinux/text/KernelText.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/SystemFiles.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::os {
namespace {

std::optional<std::int64_t> readNumber(const std::string& absolutePath)
{
    // Holds at most 4096 bytes; an unreadable file or one that is not a whole number gives absent.
    const auto contents = readSystemFile(absolutePath, 4096);
    return contents ? text::wholeNumber(*contents) : std::nullopt;
}

// Names in a /sys folder that start with prefix, in the kernel's order.
template <typename Visit> void forEachEntry(std::string_view folder, std::string_view prefix, Visit visit)
{
    std::error_code error;
    // An iteration error, including a missing folder, ends the walk quietly with no entries
    // visited.
    for (std::filesystem::directory_iterator entry(systemPath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(prefix)) {
            visit(std::string(folder) + "/" + name);
        }
    }
}

std::uint32_t zoneLevel(const std::string& zone, std::int64_t temperature)
{
    std::uint32_t level = kIOPMThermalWarningLevelNormal;
    // Trip points are numbered from 0 and scanned in order; the first missing _type file ends the
    // scan, at 64 at most.
    for (int trip = 0; trip < 64; ++trip) {
        const std::string prefix = zone + "/trip_point_" + std::to_string(trip);
        const auto type = readSystemLine(prefix + "_type");
        if (!type) {
            break;
        }
        const auto limit = readNumber(prefix + "_temp");
        // For example, a zone at 95000 with a "hot" trip at 90000 and a "critical" one at 105000
        // gives Danger. Other trip types never raise the level.
        if (!limit || *limit <= 0 || temperature < *limit) {
            continue;
        }
        if (*type == "critical") {
            level = std::max(level, kIOPMThermalWarningLevelCrisis);
        } else if (*type == "hot") {
            level = std::max(level, kIOPMThermalWarningLevelDanger);
        }
    }
    return level;
}

} // namespace

IOReturn copyCPUPowerStatus(CPUPowerStatus& status)
{
    std::optional<double> limit;
    std::int64_t online = 0;
    forEachEntry("/sys/devices/system/cpu", "cpu", [&](const std::string& cpu) {
        // Skips the "/cpu" of the path, so "cpu12" gives "12", while "cpufreq" gives "freq" and
        // fails the digit test.
        const std::string name = cpu.substr(cpu.rfind('/') + 4);
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return;
        }
        // cpu0 often has no "online" file: it cannot be taken offline.
        if (readNumber(cpu + "/online").value_or(1) != 1) {
            // A missing online file counts as online.
            return;
        }
        ++online;
        const auto highest = readNumber(cpu + "/cpufreq/cpuinfo_max_freq");
        const auto allowed = readNumber(cpu + "/cpufreq/scaling_max_freq");
        // CPUs without cpufreq are counted as online but do not shape the limit. With
        // scaling_max_freq 2000000 and cpuinfo_max_freq 4000000 the percent is 50; the lowest
        // percent over the CPUs wins, capped at 100.
        if (highest && allowed && *highest > 0 && *allowed >= 0) {
            const double percent =
                std::min(100.0, 100.0 * static_cast<double>(*allowed) / static_cast<double>(*highest));
            limit = std::min(limit.value_or(100.0), percent);
        }
    });
    // Absent when no online CPU had usable cpufreq figures; status is then left untouched.
    if (!limit) {
        return kIOReturnNotFound;
    }
    status.CPU_Speed_Limit = *limit;
    status.CPU_Available_CPUs = online;
    status.CPU_Scheduler_Limit = 100.0;
    return kIOReturnSuccess;
}

IOReturn getThermalWarningLevel(std::uint32_t& level)
{
    // Stays absent until some zone reports a temperature; zones without one are ignored.
    std::optional<std::uint32_t> worst;
    forEachEntry("/sys/class/thermal", "thermal_zone", [&](const std::string& zone) {
        const auto temperature = readNumber(zone + "/temp");
        if (!temperature) {
            return;
        }
        worst = std::max(worst.value_or(kIOPMThermalWarningLevelNormal), zoneLevel(zone, *temperature));
    });
    if (!worst) {
        return kIOReturnNotFound;
    }
    level = *worst;
    return kIOReturnSuccess;
}

} // namespace vantrel::os
