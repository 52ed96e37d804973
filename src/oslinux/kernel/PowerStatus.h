#pragma once
// Power-management figures: the CPU power limits (cpufreq) and the thermal
// warning level (thermal zones and their trip points), with the classic statuses.

#include <cstdint>

namespace vantrel::os {

using IOReturn = std::int32_t;
constexpr IOReturn kIOReturnSuccess = 0;
constexpr IOReturn kIOReturnNotFound = static_cast<IOReturn>(0xe00002f0u);
constexpr IOReturn kIOReturnStillOpen = static_cast<IOReturn>(0xe00002d9u);
constexpr IOReturn kIOReturnError = static_cast<IOReturn>(0xe00002bcu);

// The three figures of IOPMCopyCPUPowerStatus.
struct CPUPowerStatus {
    double CPU_Speed_Limit = 0.0; // percent of the highest frequency the CPUs may run at
    std::int64_t CPU_Available_CPUs = 0;
    double CPU_Scheduler_Limit = 0.0; // percent of the CPUs the scheduler may use
};

// From cpufreq: the speed limit is the lowest scaling_max_freq / cpuinfo_max_freq
// over the online CPUs; the available CPUs are the online ones; Linux puts no
// system-wide cap on the scheduler, so its limit is 100. kIOReturnNotFound
// without cpufreq.
IOReturn copyCPUPowerStatus(CPUPowerStatus& status);

constexpr std::uint32_t kIOPMThermalWarningLevelNormal = 0;
constexpr std::uint32_t kIOPMThermalWarningLevelDanger = 5;
constexpr std::uint32_t kIOPMThermalWarningLevelCrisis = 10;

// The worst level over the thermal zones: Crisis at or above a "critical" trip point,
// Danger at or above a "hot" one, else Normal. kIOReturnNotFound when no zone reports
// a temperature; level is then left unchanged.
IOReturn getThermalWarningLevel(std::uint32_t& level);

} // namespace vantrel::os
