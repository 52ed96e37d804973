#pragma once
// The battery's state: capacities, cycle counts, external power, charging,
// time remaining and temperature. Readers are called between openBattery()
// and closeBattery(); a figure the battery does not publish reads as 0, false
// or NaN (temperature).

#include "oslinux/kernel/PowerSupply.h"

#include <cstdint>
#include <string>

namespace vantrel::metrics {

enum class TemperatureUnit { Celsius, Fahrenheit, Kelvin };

class Battery {
public:
    os::io_service_t service = 0; // the battery entry while open; 0 when closed

    // kIOReturnSuccess, kIOReturnStillOpen (keeps the entry held) or kIOReturnNotFound.
    os::IOReturn openBattery();
    os::IOReturn closeBattery();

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
    std::int64_t integerProperty(const char* key) const;
};

} // namespace vantrel::metrics
