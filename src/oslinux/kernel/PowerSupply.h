#pragma once
// The battery's registry entry and properties, from /sys/class/power_supply,
// under the smart battery's classic property keys.

#include "oslinux/kernel/PowerStatus.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel::os {

using io_service_t = std::uint32_t;

// Like IOServiceGetMatchingService for the smart battery: the first system battery
// (type "Battery", not a device's own such as a mouse's), by name. 0 when there is none.
io_service_t matchingBatteryService();

// Like IOObjectRelease; there is nothing to give back on Linux.
IOReturn releaseService(io_service_t service);

// One property of the battery, absent when it is not published or garbled:
//   "CurrentCapacity", "MaxCapacity", "DesignCapacity"  energy (mWh) or charge (mAh)
//                                                       now, full and full when new
//   "CycleCount"                                        cycle_count
//   "DesignCycleCount9C"                                never: Linux publishes no design cycle count
//   "TimeRemaining"                                     minutes to empty, or to full while charging
//   "ExternalConnected"                                 1 when a mains or USB supply is online
//   "IsCharging", "FullyCharged"                        1 or 0, from the status
//   "Temperature"                                       hundredths of a degree Celsius
std::optional<std::int64_t> batteryProperty(io_service_t service, std::string_view key);

} // namespace vantrel::os
