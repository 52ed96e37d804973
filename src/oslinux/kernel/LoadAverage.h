#pragma once
// /proc/loadavg: the run-queue averages and the count of scheduling entities.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel::os {

struct LoadAverage {
    double oneMinute = 0.0;
    double fiveMinutes = 0.0;
    double fifteenMinutes = 0.0;
    std::uint64_t runnable = 0;           // entities runnable now
    std::uint64_t schedulingEntities = 0; // threads of all processes
};

std::optional<LoadAverage> parseLoadAverage(std::string_view contents);
std::optional<LoadAverage> readLoadAverage();

} // namespace vantrel::os
