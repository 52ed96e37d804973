#include "oslinux/kernel/PowerSupply.h"

#include "oslinux/text/KernelText.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/SystemFiles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::os {
namespace {

constexpr std::string_view kSupplies = "/sys/class/power_supply";

std::vector<std::string> supplyNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(systemPath(kSupplies), error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string supplyFile(const std::string& supply, std::string_view attribute)
{
    return std::string(kSupplies) + "/" + supply + "/" + std::string(attribute);
}

std::optional<std::int64_t> number(const std::string& supply, std::string_view attribute)
{
    const auto contents = readSystemFile(supplyFile(supply, attribute), 4096);
    return contents ? text::wholeNumber(*contents) : std::nullopt;
}

bool isSystemBattery(const std::string& supply)
{
    return readSystemLine(supplyFile(supply, "type")) == "Battery" &&
           readSystemLine(supplyFile(supply, "scope")).value_or("System") == "System";
}

std::vector<std::string> batteries()
{
    auto names = supplyNames();
    std::erase_if(names, [](const std::string& name) { return !isSystemBattery(name); });
    return names;
}

std::optional<std::string> batteryOf(io_service_t service)
{
    const auto names = batteries();
    if (service == 0 || service > names.size()) {
        return std::nullopt;
    }
    return names[service - 1];
}

// Energy in µWh where the battery reports it, else charge in µAh; in milli-units.
std::optional<std::int64_t> capacity(const std::string& battery, std::string_view suffix)
{
    auto value = number(battery, "energy_" + std::string(suffix));
    if (!value) {
        value = number(battery, "charge_" + std::string(suffix));
    }
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return *value / 1000;
}

std::optional<std::int64_t> minutesRemaining(const std::string& battery)
{
    const auto status = readSystemLine(supplyFile(battery, "status"));
    const bool charging = status == "Charging";
    if (const auto seconds = number(battery, charging ? "time_to_full_now" : "time_to_empty_now"); seconds) {
        return *seconds / 60;
    }
    // Without the kernel's estimate: what is left (or missing) at the present draw.
    const auto now = capacity(battery, "now");
    const auto full = capacity(battery, "full");
    auto draw = number(battery, "power_now");
    if (!draw) {
        draw = number(battery, "current_now");
    }
    if (!now || !draw || *draw == 0) {
        return std::nullopt;
    }
    const std::int64_t rate = std::max<std::int64_t>(1, std::abs(*draw) / 1000);
    if (charging) {
        return full ? std::optional(std::max<std::int64_t>(0, *full - *now) * 60 / rate) : std::nullopt;
    }
    return *now * 60 / rate;
}

bool externalPowerOnline()
{
    for (const auto& supply : supplyNames()) {
        const auto type = readSystemLine(supplyFile(supply, "type"));
        if ((type == "Mains" || type == "USB") && number(supply, "online") == 1) {
            return true;
        }
    }
    return false;
}

} // namespace

io_service_t matchingBatteryService()
{
    return batteries().empty() ? 0 : 1;
}

IOReturn releaseService(io_service_t)
{
    return kIOReturnSuccess;
}

std::optional<std::int64_t> batteryProperty(io_service_t service, std::string_view key)
{
    const auto battery = batteryOf(service);
    if (!battery) {
        return std::nullopt;
    }
    if (key == "CurrentCapacity") {
        return capacity(*battery, "now");
    }
    if (key == "MaxCapacity") {
        return capacity(*battery, "full");
    }
    if (key == "DesignCapacity") {
        return capacity(*battery, "full_design");
    }
    if (key == "CycleCount") {
        return number(*battery, "cycle_count");
    }
    if (key == "TimeRemaining") {
        return minutesRemaining(*battery);
    }
    if (key == "ExternalConnected") {
        return externalPowerOnline() ? 1 : 0;
    }
    if (key == "IsCharging" || key == "FullyCharged") {
        const auto status = readSystemLine(supplyFile(*battery, "status"));
        if (!status) {
            return std::nullopt;
        }
        return *status == (key == "IsCharging" ? "Charging" : "Full") ? 1 : 0;
    }
    if (key == "Temperature") {
        // The kernel reports tenths of a degree.
        const auto tenths = number(*battery, "temp");
        return tenths ? std::optional(*tenths * 10) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace vantrel::os
