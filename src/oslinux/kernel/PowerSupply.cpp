/*
 * Lists every folder in /sys/class/power_supply under the system root, parses its uevent file into
 * a PowerSupply and sorts the records by name. Two tables map uevent keys to member pointers, so
 * parsePowerSupplyUevent fills numeric and text fields by lookup rather than by one branch per
 * key. A new property needs a field in PowerSupply and a row in the matching table.
 */
#include "oslinux/kernel/PowerSupply.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/SystemFiles.h"
#include "oslinux/text/KernelText.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

namespace vantrel::os {
namespace {

constexpr std::string_view kSupplies = "/sys/class/power_supply";

using Number = std::optional<std::int64_t> PowerSupply::*;
using Text = std::optional<std::string> PowerSupply::*;

// Keys are the uevent names without the POWER_SUPPLY_ prefix; each one fills the member it is
// paired with.
constexpr std::array<std::pair<std::string_view, Number>, 16> kNumbers = {{
    {"ONLINE", &PowerSupply::online},
    {"ENERGY_NOW", &PowerSupply::energyNow},
    {"ENERGY_FULL", &PowerSupply::energyFull},
    {"ENERGY_FULL_DESIGN", &PowerSupply::energyFullDesign},
    {"CHARGE_NOW", &PowerSupply::chargeNow},
    {"CHARGE_FULL", &PowerSupply::chargeFull},
    {"CHARGE_FULL_DESIGN", &PowerSupply::chargeFullDesign},
    {"POWER_NOW", &PowerSupply::powerNow},
    {"CURRENT_NOW", &PowerSupply::currentNow},
    {"VOLTAGE_NOW", &PowerSupply::voltageNow},
    {"VOLTAGE_MIN_DESIGN", &PowerSupply::voltageMinDesign},
    {"CAPACITY", &PowerSupply::capacity},
    {"CYCLE_COUNT", &PowerSupply::cycleCount},
    {"TIME_TO_EMPTY_NOW", &PowerSupply::timeToEmptyNow},
    {"TIME_TO_FULL_NOW", &PowerSupply::timeToFullNow},
    {"TEMP", &PowerSupply::temp},
}};

constexpr std::array<std::pair<std::string_view, Text>, 6> kTexts = {{
    {"TYPE", &PowerSupply::type},
    {"SCOPE", &PowerSupply::scope},
    {"STATUS", &PowerSupply::status},
    {"MODEL_NAME", &PowerSupply::modelName},
    {"MANUFACTURER", &PowerSupply::manufacturer},
    {"CAPACITY_LEVEL", &PowerSupply::capacityLevel},
}};

} // namespace

bool PowerSupply::isSystemBattery() const
{
    // A battery with no SCOPE counts as the system's; an absent type compares unequal, so the
    // result is false.
    return type == "Battery" && scope.value_or("System") == "System";
}

PowerSupply parsePowerSupplyUevent(std::string name, std::string_view contents)
{
    PowerSupply supply;
    supply.name = std::move(name);
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (!line.starts_with("POWER_SUPPLY_")) {
            continue;
        }
        // "POWER_SUPPLY_ENERGY_NOW=45000000" gives the key "ENERGY_NOW" and the value "45000000".
        line.remove_prefix(std::string_view("POWER_SUPPLY_").size());
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = text::trimmed(line.substr(equals + 1));
        for (const auto& [property, field] : kNumbers) {
            // Once a key has given a value, later lines with the same key are ignored; a value
            // that is not a whole number leaves the field empty, so a later duplicate could still
            // fill it.
            if (key == property && !(supply.*field)) {
                supply.*field = text::wholeNumber(value);
            }
        }
        for (const auto& [property, field] : kTexts) {
            // Empty text values are not stored, so the field stays absent.
            if (key == property && !(supply.*field) && !value.empty()) {
                supply.*field = std::string(value);
            }
        }
    }
    return supply;
}

std::vector<PowerSupply> readPowerSupplies()
{
    std::vector<PowerSupply> supplies;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(systemPath(kSupplies), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string folder = std::string(kSupplies) + "/" + name;
        const auto uevent = readSystemFile(folder + "/uevent", 16 * 1024);
        // An unreadable uevent parses as empty text, so the supply is still listed with its name
        // and at most a type from the type file.
        PowerSupply supply = parsePowerSupplyUevent(name, uevent.value_or(""));
        if (!supply.type) {
            supply.type = readSystemLine(folder + "/type");
        }
        supplies.push_back(std::move(supply));
    }
    // Sorted because the directory iteration order is unspecified.
    std::sort(supplies.begin(), supplies.end(),
              [](const PowerSupply& a, const PowerSupply& b) { return a.name < b.name; });
    return supplies;
}

} // namespace vantrel::os
