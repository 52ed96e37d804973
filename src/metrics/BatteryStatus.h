#pragma once
// The machine's battery as a desktop shows it: every battery that powers the
// machine taken as one (energies summed, rates summed), with its charge, what
// it is doing, the time to empty or to full, and its health.

#include "oslinux/kernel/PowerSupply.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel::metrics {

enum class BatteryState { charging, discharging, full, notCharging, unknown };

struct BatteryStatus {
    double chargePercent = 0.0; // 0...100
    BatteryState state = BatteryState::unknown;
    std::optional<std::int64_t> minutesToEmpty; // while discharging, where a draw is known
    std::optional<std::int64_t> minutesToFull;  // while charging
    std::optional<double> healthPercent;        // full capacity against design capacity
    bool externalPower = false;                 // a mains or USB supply is online
    bool uninterruptiblePowerSupply = false;    // the figures are a UPS's (the machine has no battery)
    int batteryCount = 0;
};

// From the power-supply records: system batteries combined; peripherals' own
// batteries (scope Device) left out; a UPS only where there is no battery, and
// never mixed with one (its charge says how long the desk lasts, not the laptop).
// Absent without any.
std::optional<BatteryStatus> batteryStatus(const std::vector<os::PowerSupply>& supplies);

// The machine's power supplies read now.
std::optional<BatteryStatus> readBatteryStatus();

// "charging", "discharging", "full", "not charging", "unknown": the JSON's words.
std::string_view batteryStateName(BatteryState state);

} // namespace vantrel::metrics
