#pragma once
// The batteries of peripherals: a wireless mouse, keyboard or headset publishes
// its own power supply with scope Device. They never count towards the machine's
// battery; a user still wants to know the mouse is about to run out.

#include "oslinux/kernel/PowerSupply.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::metrics {

// A coarse charge, for devices that report no percentage (many HID++ mice).
enum class ChargeLevel { full, high, normal, low, critical, unknown };

struct PeripheralBattery {
    std::string name;                 // "Logitech MX Master 3", else the supply's folder name
    std::optional<int> percent;       // 0...100
    std::optional<ChargeLevel> level; // where only a level is given
    bool charging = false;
};

// The Device-scope batteries among supplies, in the order given (by name).
std::vector<PeripheralBattery> peripheralBatteries(const std::vector<os::PowerSupply>& supplies);

// "full", "high", "normal", "low", "critical", "unknown": the JSON's words.
std::string_view chargeLevelName(ChargeLevel level);

} // namespace vantrel::metrics
