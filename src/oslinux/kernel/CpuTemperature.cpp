#include "oslinux/kernel/CpuTemperature.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/SystemFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <vector>

namespace vantrel::os {
namespace {

constexpr std::array<std::string_view, 3> kCpuChips{"coretemp", "k10temp", "zenpower"};
constexpr std::array<std::string_view, 4> kCpuZones{"x86_pkg_temp", "cpu", "cpu-thermal", "cpu_thermal"};
// The package's own reading where the chip labels its inputs: Intel's package,
// AMD's die temperature before the control temperature (which may carry an offset).
constexpr std::array<std::string_view, 3> kPackageLabels{"Package id 0", "Tdie", "Tctl"};

// Entries of a /sys class folder, sorted so hwmon2 comes before hwmon10 only by
// name; the order among several CPU chips does not matter, but it is stable.
std::vector<std::string> classEntries(std::string_view classFolder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(systemPath(classFolder), error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> hwmonInput(const std::string& chipFolder)
{
    for (const auto label : kPackageLabels) {
        for (int index = 1; index <= 32; ++index) {
            const std::string base = chipFolder + "/temp" + std::to_string(index);
            if (readSystemLine(base + "_label") == std::string(label)) {
                return base + "_input";
            }
        }
    }
    const std::string first = chipFolder + "/temp1_input";
    if (readSystemLine(first)) {
        return first;
    }
    return std::nullopt;
}

} // namespace

std::optional<CpuTemperatureSensor> CpuTemperatureSensor::find()
{
    for (const auto& entry : classEntries("/sys/class/hwmon")) {
        const std::string folder = "/sys/class/hwmon/" + entry;
        const auto name = readSystemLine(folder + "/name");
        if (!name || std::find(kCpuChips.begin(), kCpuChips.end(), *name) == kCpuChips.end()) {
            continue;
        }
        if (auto input = hwmonInput(folder)) {
            return CpuTemperatureSensor(std::move(*input));
        }
    }
    for (const auto& entry : classEntries("/sys/class/thermal")) {
        if (!entry.starts_with("thermal_zone")) {
            continue;
        }
        const std::string folder = "/sys/class/thermal/" + entry;
        const auto type = readSystemLine(folder + "/type");
        if (type && std::find(kCpuZones.begin(), kCpuZones.end(), *type) != kCpuZones.end()) {
            return CpuTemperatureSensor(folder + "/temp");
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> CpuTemperatureSensor::readMillidegrees() const
{
    const auto line = readSystemLine(inputPath_);
    if (!line) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(line->data(), line->data() + line->size(), value);
    // A sensor that is not ready reads 0 or an error value; no CPU runs below
    // freezing or above 150 °C.
    if (error != std::errc() || end != line->data() + line->size() || value <= 0 || value >= 150000) {
        return std::nullopt;
    }
    return value;
}

} // namespace vantrel::os
