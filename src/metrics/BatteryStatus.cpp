#include "metrics/BatteryStatus.h"

#include "oslinux/text/EnumNames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vantrel::metrics {
namespace {

// One battery's figures in µWh and µW.
struct Energies {
    std::optional<double> now;
    std::optional<double> full;
    std::optional<double> design;
    std::optional<double> rate;
};

// A battery that counts charge (µAh) is turned into energy at its minimum design
// voltage, as the battery's own rating is; at the present voltage where the
// design is not published. Without either the charge stands in for energy: a
// lone battery's shares are still right.
double voltageOf(const os::PowerSupply& battery)
{
    const auto volts = battery.voltageMinDesign ? battery.voltageMinDesign : battery.voltageNow;
    return volts && *volts > 0 ? static_cast<double>(*volts) / 1e6 : 1.0;
}

std::optional<double> energy(const std::optional<std::int64_t>& energyValue,
                             const std::optional<std::int64_t>& chargeValue, double volts)
{
    if (energyValue && *energyValue >= 0) {
        return static_cast<double>(*energyValue);
    }
    if (chargeValue && *chargeValue >= 0) {
        return static_cast<double>(*chargeValue) * volts;
    }
    return std::nullopt;
}

Energies energiesOf(const os::PowerSupply& battery)
{
    const double volts = voltageOf(battery);
    Energies energies{energy(battery.energyNow, battery.chargeNow, volts),
                      energy(battery.energyFull, battery.chargeFull, volts),
                      energy(battery.energyFullDesign, battery.chargeFullDesign, volts), std::nullopt};
    // Some firmware reports the draw as a negative number while discharging.
    if (battery.powerNow) {
        energies.rate = std::fabs(static_cast<double>(*battery.powerNow));
    } else if (battery.currentNow) {
        // A charge's current is turned into power at the voltage its charge was, so that
        // their ratio, the time, is charge over current: any other voltage skews the time by
        // the two voltages' ratio. An energy's current is turned at the present voltage.
        const bool countsCharge = !(battery.energyNow && *battery.energyNow >= 0);
        const auto present = battery.voltageNow ? battery.voltageNow : battery.voltageMinDesign;
        const double currentVolts =
            countsCharge ? volts : (present && *present > 0 ? static_cast<double>(*present) / 1e6 : 1.0);
        energies.rate = std::fabs(static_cast<double>(*battery.currentNow)) * currentVolts;
    }
    return energies;
}

BatteryState stateOf(const std::vector<const os::PowerSupply*>& batteries)
{
    const auto any = [&batteries](std::string_view status) {
        return std::any_of(batteries.begin(), batteries.end(),
                           [status](const os::PowerSupply* battery) { return battery->status == status; });
    };
    // One battery charging while the other rests (laptops charge them in turn)
    // still charges the machine.
    if (any("Charging")) {
        return BatteryState::charging;
    }
    if (any("Discharging")) {
        return BatteryState::discharging;
    }
    if (std::all_of(batteries.begin(), batteries.end(),
                    [](const os::PowerSupply* battery) { return battery->status == "Full"; })) {
        return BatteryState::full;
    }
    if (any("Not charging")) {
        return BatteryState::notCharging;
    }
    return BatteryState::unknown;
}

std::optional<double> sum(const std::vector<Energies>& all, std::optional<double> Energies::*field)
{
    double total = 0.0;
    for (const auto& energies : all) {
        if (!(energies.*field)) {
            return std::nullopt;
        }
        total += *(energies.*field);
    }
    return total;
}

std::optional<std::int64_t> minutes(double microwattHours, double microwatts)
{
    if (!(microwatts > 0.0) || !(microwattHours >= 0.0)) {
        return std::nullopt;
    }
    const double value = std::round(microwattHours / microwatts * 60.0);
    // A draw of almost nothing (a laptop asleep with its lid shut) gives days:
    // past a week the figure says nothing.
    return value <= 7 * 24 * 60 ? std::optional(static_cast<std::int64_t>(value)) : std::nullopt;
}

} // namespace

std::optional<BatteryStatus> batteryStatus(const std::vector<os::PowerSupply>& supplies)
{
    std::vector<const os::PowerSupply*> batteries;
    for (const auto& supply : supplies) {
        if (supply.isSystemBattery()) {
            batteries.push_back(&supply);
        }
    }
    BatteryStatus status;
    if (batteries.empty()) {
        for (const auto& supply : supplies) {
            if (supply.type == "UPS" && supply.scope.value_or("System") != "Device") {
                batteries.push_back(&supply);
            }
        }
        status.uninterruptiblePowerSupply = !batteries.empty();
    }
    if (batteries.empty()) {
        return std::nullopt;
    }
    status.batteryCount = static_cast<int>(batteries.size());
    status.state = stateOf(batteries);
    status.externalPower = std::any_of(supplies.begin(), supplies.end(), [](const os::PowerSupply& supply) {
        return (supply.type == "Mains" || supply.type == "USB") && supply.online == 1;
    });

    std::vector<Energies> all;
    for (const auto* battery : batteries) {
        all.push_back(energiesOf(*battery));
    }
    const auto now = sum(all, &Energies::now);
    const auto full = sum(all, &Energies::full);
    const auto design = sum(all, &Energies::design);
    if (now && full && *full > 0.0) {
        status.chargePercent = *now / *full * 100.0;
    } else {
        // Only a percentage published (some UPSes, simple fuel gauges): their mean.
        double percent = 0.0;
        int counted = 0;
        for (const auto* battery : batteries) {
            if (battery->capacity) {
                percent += static_cast<double>(*battery->capacity);
                ++counted;
            }
        }
        if (counted == 0) {
            return std::nullopt;
        }
        status.chargePercent = percent / counted;
    }
    status.chargePercent = std::clamp(status.chargePercent, 0.0, 100.0);
    if (full && design && *design > 0.0) {
        status.healthPercent = *full / *design * 100.0;
    }

    // The kernel's own estimate where one battery gives it; else from the summed
    // energy and the summed draw.
    const auto& lone = *batteries.front();
    const auto rate = sum(all, &Energies::rate);
    if (status.state == BatteryState::discharging) {
        if (batteries.size() == 1 && lone.timeToEmptyNow && *lone.timeToEmptyNow > 0) {
            status.minutesToEmpty = *lone.timeToEmptyNow / 60;
        } else if (now && rate) {
            status.minutesToEmpty = minutes(*now, *rate);
        }
    } else if (status.state == BatteryState::charging) {
        if (batteries.size() == 1 && lone.timeToFullNow && *lone.timeToFullNow > 0) {
            status.minutesToFull = *lone.timeToFullNow / 60;
        } else if (now && full && rate) {
            status.minutesToFull = minutes(std::max(0.0, *full - *now), *rate);
        }
    }
    return status;
}

std::optional<BatteryStatus> readBatteryStatus()
{
    return batteryStatus(os::readPowerSupplies());
}

std::string_view batteryStateName(BatteryState state)
{
    static constexpr auto names = os::text::enumNames<BatteryState>({
        {BatteryState::charging, "charging"},
        {BatteryState::discharging, "discharging"},
        {BatteryState::full, "full"},
        {BatteryState::notCharging, "not charging"},
        {BatteryState::unknown, "unknown"},
    });
    static_assert(names.coversUpTo(BatteryState::unknown));
    return names.name(state);
}

} // namespace vantrel::metrics
