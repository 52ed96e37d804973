#pragma once
// The power supplies (/sys/class/power_supply/NAME/uevent): one record per
// supply with the properties the kernel publishes, each absent where it does not.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::os {

struct PowerSupply {
    std::string name;                             // the folder's name, "BAT0"
    std::optional<std::string> type;              // "Battery", "Mains", "USB", ...
    std::optional<std::string> scope;             // "System", or "Device" for a mouse's or a pen's own battery
    std::optional<std::string> status;            // "Charging", "Discharging", "Full", "Not charging", ...
    std::optional<std::int64_t> online;           // mains and USB: 1 when connected
    std::optional<std::int64_t> energyNow;        // µWh
    std::optional<std::int64_t> energyFull;       // µWh
    std::optional<std::int64_t> energyFullDesign; // µWh
    std::optional<std::int64_t> chargeNow;        // µAh, where the battery counts charge
    std::optional<std::int64_t> chargeFull;       // µAh
    std::optional<std::int64_t> chargeFullDesign; // µAh
    std::optional<std::int64_t> powerNow;         // µW drawn or fed
    std::optional<std::int64_t> currentNow;       // µA
    std::optional<std::int64_t> voltageNow;       // µV
    std::optional<std::int64_t> voltageMinDesign; // µV: what a charge in µAh is turned into energy with
    std::optional<std::int64_t> capacity;         // percent, where the battery gives no energy or charge
    std::optional<std::int64_t> cycleCount;
    std::optional<std::int64_t> timeToEmptyNow; // seconds
    std::optional<std::int64_t> timeToFullNow;  // seconds
    std::optional<std::int64_t> temp;           // tenths of a degree Celsius
    std::optional<std::string> modelName;       // "MX Master 3", "WH-1000XM4"
    std::optional<std::string> manufacturer;    // "Logitech"
    std::optional<std::string> capacityLevel;   // "Full", "High", "Normal", "Low", "Critical", "Unknown"

    // A battery that powers the machine, not a peripheral's own.
    bool isSystemBattery() const;
};

// The "KEY=value" lines of a uevent file (POWER_SUPPLY_ prefixes) into a record.
PowerSupply parsePowerSupplyUevent(std::string name, std::string_view contents);

// Every supply, sorted by name. Kernels before 5.8 leave the type out of the
// uevent; it is then read from the supply's "type" file.
std::vector<PowerSupply> readPowerSupplies();

} // namespace vantrel::os
