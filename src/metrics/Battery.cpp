#include "metrics/Battery.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vantrel::metrics {

os::IOReturn Battery::openBattery()
{
    if (service != 0) {
        return os::kIOReturnStillOpen;
    }
    service = os::matchingBatteryService();
    return service == 0 ? os::kIOReturnNotFound : os::kIOReturnSuccess;
}

os::IOReturn Battery::closeBattery()
{
    const os::IOReturn status = os::releaseService(service);
    service = 0;
    return status;
}

std::int64_t Battery::integerProperty(const char* key) const
{
    return os::batteryProperty(service, key).value_or(0);
}

std::int64_t Battery::readCurrentCapacity() const
{
    return integerProperty("CurrentCapacity");
}
std::int64_t Battery::readMaxCapacity() const
{
    return integerProperty("MaxCapacity");
}
std::int64_t Battery::readDesignCapacity() const
{
    return integerProperty("DesignCapacity");
}
std::int64_t Battery::readCycleCount() const
{
    return integerProperty("CycleCount");
}
std::int64_t Battery::readDesignCycleCount() const
{
    return integerProperty("DesignCycleCount9C");
}
bool Battery::readExternalConnected() const
{
    return integerProperty("ExternalConnected") != 0;
}
bool Battery::readIsCharging() const
{
    return integerProperty("IsCharging") != 0;
}
bool Battery::readFullyCharged() const
{
    return integerProperty("FullyCharged") != 0;
}
std::int64_t Battery::readTimeRemaining() const
{
    return integerProperty("TimeRemaining");
}

double Battery::chargePercent() const
{
    const auto current = os::batteryProperty(service, "CurrentCapacity");
    const auto max = os::batteryProperty(service, "MaxCapacity");
    if (!current || !max) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return chargePercent(*current, *max);
}

double Battery::chargePercent(std::int64_t current, std::int64_t max)
{
    return std::floor(static_cast<double>(current) / static_cast<double>(max) * 100.0);
}

std::string Battery::timeRemainingText() const
{
    return timeRemainingText(readTimeRemaining());
}

std::string Battery::timeRemainingText(std::int64_t minutes)
{
    const std::int64_t hours = minutes / 60;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes - hours * 60));
    return text;
}

double Battery::temperatureIn(TemperatureUnit unit) const
{
    const auto hundredths = os::batteryProperty(service, "Temperature");
    if (!hundredths) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return temperatureIn(unit, static_cast<double>(*hundredths));
}

double Battery::temperatureIn(TemperatureUnit unit, double hundredthsCelsius)
{
    const double celsius = hundredthsCelsius / 100.0;
    switch (unit) {
    case TemperatureUnit::Celsius:
        return std::ceil(celsius);
    case TemperatureUnit::Fahrenheit:
        return std::ceil(celsius * 1.8 + 32.0);
    case TemperatureUnit::Kelvin:
        return std::ceil(celsius + 273.15);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace vantrel::metrics
