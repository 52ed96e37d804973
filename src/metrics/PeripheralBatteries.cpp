#include "metrics/PeripheralBatteries.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vantrel::metrics {
namespace {

constexpr std::array<std::pair<std::string_view, ChargeLevel>, 6> kLevels{{
    {"Full", ChargeLevel::full},
    {"High", ChargeLevel::high},
    {"Normal", ChargeLevel::normal},
    {"Low", ChargeLevel::low},
    {"Critical", ChargeLevel::critical},
    {"Unknown", ChargeLevel::unknown},
}};

} // namespace

std::vector<PeripheralBattery> peripheralBatteries(const std::vector<os::PowerSupply>& supplies)
{
    std::vector<PeripheralBattery> batteries;
    for (const auto& supply : supplies) {
        if (supply.scope != "Device" || supply.type.value_or("Battery") != "Battery") {
            continue;
        }
        PeripheralBattery battery;
        if (supply.modelName) {
            // Many drivers put the maker in the model name already ("Logitech G305").
            battery.name = supply.manufacturer && !supply.modelName->starts_with(*supply.manufacturer)
                               ? *supply.manufacturer + " " + *supply.modelName
                               : *supply.modelName;
        } else {
            battery.name = supply.name;
        }
        if (supply.capacity && *supply.capacity >= 0 && *supply.capacity <= 100) {
            battery.percent = static_cast<int>(*supply.capacity);
        } else if (supply.capacityLevel) {
            const auto found = std::find_if(kLevels.begin(), kLevels.end(), [&supply](const auto& level) {
                return level.first == *supply.capacityLevel;
            });
            battery.level = found != kLevels.end() ? found->second : ChargeLevel::unknown;
        }
        battery.charging = supply.status == "Charging";
        batteries.push_back(std::move(battery));
    }
    return batteries;
}

std::string_view chargeLevelName(ChargeLevel level)
{
    switch (level) {
    case ChargeLevel::full:
        return "full";
    case ChargeLevel::high:
        return "high";
    case ChargeLevel::normal:
        return "normal";
    case ChargeLevel::low:
        return "low";
    case ChargeLevel::critical:
        return "critical";
    case ChargeLevel::unknown:
        break;
    }
    return "unknown";
}

} // namespace vantrel::metrics
