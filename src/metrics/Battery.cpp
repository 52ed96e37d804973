/*
 * Turns the kernel's power-supply records from os::readPowerSupplies into BatteryProperties for
 * one system battery, converting micro-units to milli-units and estimating minutes remaining when
 * the kernel gives no estimate. A Battery holds only a position number in service, which
 * openBattery sets and closeBattery clears. Every reader goes through properties(), which reads
 * all supplies afresh, so nothing is cached between calls. A reader gives 0, false or NaN when the
 * battery is closed, gone, or does not publish that figure. The static overloads hold the
 * arithmetic so it can run on raw figures.
 */
#include "metrics/Battery.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <cstdio>
#include <limits>

namespace vantrel::metrics {

namespace {

// Takes the list by value and filters it in place; the batteries keep the kernel's order, so a
// 1-based position in the result stays meaningful to properties().
std::vector<os::PowerSupply> systemBatteries(std::vector<os::PowerSupply> supplies)
{
    std::erase_if(supplies, [](const os::PowerSupply& supply) { return !supply.isSystemBattery(); });
    return supplies;
}

// Energy in µWh where the battery reports it, else charge in µAh; in milli-units.
std::optional<std::int64_t> capacity(const std::optional<std::int64_t>& energy,
                                     const std::optional<std::int64_t>& charge)
{
    // Energy is chosen whenever present, even when negative; a negative chosen value then yields
    // no capacity rather than falling back to charge.
    const auto value = energy ? energy : charge;
    if (!value || *value < 0) {
        return std::nullopt;
    }
    // Micro to milli by integer division: 45,600,500 µWh becomes 45,600 mWh.
    return *value / 1000;
}

std::optional<std::int64_t> minutesRemaining(const os::PowerSupply& battery)
{
    const bool charging = battery.status == "Charging";
    // The kernel's seconds are truncated to whole minutes, so 3,599 s reads 59. With no status,
    // charging is false and the time to empty is used.
    if (const auto seconds = charging ? battery.timeToFullNow : battery.timeToEmptyNow) {
        return *seconds / 60;
    }
    // Without the kernel's estimate: what is left (or missing) at the present draw.
    const auto now = capacity(battery.energyNow, battery.chargeNow);
    const auto full = capacity(battery.energyFull, battery.chargeFull);
    const auto draw = battery.powerNow ? battery.powerNow : battery.currentNow;
    if (!now || !draw || *draw == 0) {
        return std::nullopt;
    }
    // Draw in µW (or µA) becomes mW (or mA). Its sign is dropped so a negative draw still gives a
    // positive rate, and it is held at 1 or more so the divisor is never zero.
    const std::int64_t rate = std::max<std::int64_t>(1, std::abs(*draw) / 1000);
    if (charging) {
        // While charging, the estimate is the missing amount (full − now, never below 0) at the
        // same rate; without a full capacity there is no estimate.
        return full ? std::optional(std::max<std::int64_t>(0, *full - *now) * 60 / rate) : std::nullopt;
    }
    // Example: 30,000 mWh left at a 15,000,000 µW draw gives a rate of 15,000, and 30,000 × 60 /
    // 15,000 = 120 minutes.
    return *now * 60 / rate;
}

} // namespace

BatteryProperties batteryProperties(const os::PowerSupply& battery, bool externalConnected)
{
    BatteryProperties properties;
    properties.currentCapacity = capacity(battery.energyNow, battery.chargeNow);
    properties.maxCapacity = capacity(battery.energyFull, battery.chargeFull);
    properties.designCapacity = capacity(battery.energyFullDesign, battery.chargeFullDesign);
    properties.cycleCount = battery.cycleCount;
    properties.timeRemaining = minutesRemaining(battery);
    properties.externalConnected = externalConnected;
    // Without a status both flags stay unset, and the readers show them as false.
    if (battery.status) {
        properties.isCharging = *battery.status == "Charging";
        properties.fullyCharged = *battery.status == "Full";
    }
    // The kernel reports tenths of a degree.
    if (battery.temp) {
        // Tenths times ten gives hundredths: 315 (31.5 °C) is stored as 3150.
        properties.temperature = *battery.temp * 10;
    }
    return properties;
}

IOReturn Battery::openBattery()
{
    // A second open keeps the current entry and reports it as still open.
    if (service != 0) {
        return kIOReturnStillOpen;
    }
    // Only checks whether any system battery exists; the entry is always position 1, the first
    // battery.
    service = systemBatteries(os::readPowerSupplies()).empty() ? 0 : 1;
    return service == 0 ? kIOReturnNotFound : kIOReturnSuccess;
}

IOReturn Battery::closeBattery()
{
    // Nothing is held open on Linux: closing only forgets the entry.
    service = 0;
    return kIOReturnSuccess;
}

std::optional<BatteryProperties> Battery::properties() const
{
    // While closed, the power supplies are not read at all.
    if (service == 0) {
        return std::nullopt;
    }
    const auto supplies = os::readPowerSupplies();
    const auto batteries = systemBatteries(supplies);
    // The batteries are listed again on each call; if they have vanished since opening, position 1
    // is out of range and nothing is returned.
    if (service > batteries.size()) {
        return std::nullopt;
    }
    // Any online mains or USB supply counts as external power, not only one tied to this battery.
    const bool external = std::any_of(supplies.begin(), supplies.end(), [](const os::PowerSupply& supply) {
        return (supply.type == "Mains" || supply.type == "USB") && supply.online == 1;
    });
    return batteryProperties(batteries[service - 1], external);
}

// Each reader does a full fresh read, so several readers called in a row read the supplies several
// times and may mix figures from different moments.
std::int64_t Battery::readCurrentCapacity() const
{
    const auto read = properties();
    return read ? read->currentCapacity.value_or(0) : 0;
}
std::int64_t Battery::readMaxCapacity() const
{
    const auto read = properties();
    return read ? read->maxCapacity.value_or(0) : 0;
}
std::int64_t Battery::readDesignCapacity() const
{
    const auto read = properties();
    return read ? read->designCapacity.value_or(0) : 0;
}
std::int64_t Battery::readCycleCount() const
{
    const auto read = properties();
    return read ? read->cycleCount.value_or(0) : 0;
}
std::int64_t Battery::readDesignCycleCount() const
{
    const auto read = properties();
    // batteryProperties never sets designCycleCount, so this reads 0.
    return read ? read->designCycleCount.value_or(0) : 0;
}
bool Battery::readExternalConnected() const
{
    const auto read = properties();
    return read && read->externalConnected;
}
bool Battery::readIsCharging() const
{
    const auto read = properties();
    return read && read->isCharging.value_or(false);
}
bool Battery::readFullyCharged() const
{
    const auto read = properties();
    return read && read->fullyCharged.value_or(false);
}
std::int64_t Battery::readTimeRemaining() const
{
    const auto read = properties();
    return read ? read->timeRemaining.value_or(0) : 0;
}

double Battery::chargePercent() const
{
    const auto read = properties();
    if (!read || !read->currentCapacity || !read->maxCapacity) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return chargePercent(*read->currentCapacity, *read->maxCapacity);
}

double Battery::chargePercent(std::int64_t current, std::int64_t max)
{
    // Rounded down: 30,000 of 45,000 gives 66.67, which becomes 66.
    return std::floor(static_cast<double>(current) / static_cast<double>(max) * 100.0);
}

std::string Battery::timeRemainingText() const
{
    return timeRemainingText(readTimeRemaining());
}

std::string Battery::timeRemainingText(std::int64_t minutes)
{
    // The minutes shown are what is left after the whole hours: 59 reads "0:59".
    const std::int64_t hours = minutes / 60;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes - hours * 60));
    return text;
}

double Battery::temperatureIn(TemperatureUnit unit) const
{
    const auto read = properties();
    if (!read || !read->temperature) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return temperatureIn(unit, static_cast<double>(*read->temperature));
}

double Battery::temperatureIn(TemperatureUnit unit, double hundredthsCelsius)
{
    // Hundredths become degrees first: 3150 becomes 31.5 °C.
    const double celsius = hundredthsCelsius / 100.0;
    switch (unit) {
    case TemperatureUnit::Celsius:
        return std::ceil(celsius);
    case TemperatureUnit::Fahrenheit:
        // 31.5 °C gives 88.7 °F, rounded up to 89; in Kelvin it gives 304.65, rounded up to 305.
        return std::ceil(celsius * 1.8 + 32.0);
    case TemperatureUnit::Kelvin:
        return std::ceil(celsius + 273.15);
    }
    // Reached only for a value outside the three enumerators.
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace vantrel::metrics
