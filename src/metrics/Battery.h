#pragma once
// The battery's state: capacities, cycle counts, external power, charging,
// time remaining and temperature. Readers are called between openBattery()
// and closeBattery(); a figure the battery does not publish reads as 0, false
// or NaN (temperature).

#include "oslinux/kernel/PowerSupply.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::metrics {

// The statuses openBattery() and closeBattery() answer with, by their classic
// names and values, and the type of the entry they hold.
using IOReturn = std::int32_t;
constexpr IOReturn kIOReturnSuccess = 0;
constexpr IOReturn kIOReturnNotFound = static_cast<IOReturn>(0xe00002f0u);
constexpr IOReturn kIOReturnStillOpen = static_cast<IOReturn>(0xe00002d9u);
using io_service_t = std::uint32_t;

enum class TemperatureUnit { Celsius, Fahrenheit, Kelvin };

// The battery's properties, from its power-supply record (and the mains or USB
// supplies for external power):
//   currentCapacity, maxCapacity, designCapacity  energy now, full and full when new,
//                                                 in mWh; charge in mAh where the
//                                                 battery counts charge instead
//   cycleCount                                    cycle_count
//   designCycleCount                              never: Linux publishes none
//   timeRemaining                                 minutes to empty, or to full while
//                                                 charging; from the present draw where
//                                                 the kernel gives no estimate
//   externalConnected                             a mains or USB supply is online
//   isCharging, fullyCharged                      the status "Charging", "Full"
//   temperature                                   hundredths of a degree Celsius
struct BatteryProperties {
    std::optional<std::int64_t> currentCapacity;
    std::optional<std::int64_t> maxCapacity;
    std::optional<std::int64_t> designCapacity;
    std::optional<std::int64_t> cycleCount;
    std::optional<std::int64_t> designCycleCount;
    std::optional<std::int64_t> timeRemaining;
    bool externalConnected = false;
    std::optional<bool> isCharging;
    std::optional<bool> fullyCharged;
    std::optional<std::int64_t> temperature;
};

BatteryProperties batteryProperties(const os::PowerSupply& battery, bool externalConnected);

class Battery {
public:
    io_service_t service = 0; // the battery entry while open (its place among the batteries, from 1); 0 when closed

    // kIOReturnSuccess, kIOReturnStillOpen (keeps the entry held) or kIOReturnNotFound.
    IOReturn openBattery();
    IOReturn closeBattery();

    std::int64_t readCurrentCapacity() const;
    std::int64_t readMaxCapacity() const;
    std::int64_t readDesignCapacity() const;
    std::int64_t readCycleCount() const;
    // Linux publishes no design cycle count: always 0, "not known".
    std::int64_t readDesignCycleCount() const;
    bool readExternalConnected() const;
    bool readIsCharging() const;
    bool readFullyCharged() const;
    // Whole percent, rounded down; NaN without capacities.
    double chargePercent() const;
    // Minutes.
    std::int64_t readTimeRemaining() const;
    // "h:mm", 125 minutes read "2:05".
    std::string timeRemainingText() const;
    // Whole degrees, rounded up.
    double temperatureIn(TemperatureUnit unit) const;

    // The arithmetic, from the raw figures.
    static double chargePercent(std::int64_t current, std::int64_t max);
    static std::string timeRemainingText(std::int64_t minutes);
    static double temperatureIn(TemperatureUnit unit, double hundredthsCelsius);

private:
    // The open battery's properties, read now; none while closed or once it is gone.
    std::optional<BatteryProperties> properties() const;
};

} // namespace vantrel::metrics
