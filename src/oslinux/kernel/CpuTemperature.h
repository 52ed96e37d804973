#pragma once
// The CPU package temperature, where the kernel publishes one: a hwmon chip of
// the CPU's own driver (coretemp, k10temp, zenpower), else a thermal zone that
// describes the CPU package (x86_pkg_temp, cpu). Machines without either (most
// virtual machines) have none.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vantrel::os {

class CpuTemperatureSensor {
public:
    // The package sensor, found by name under /sys/class/hwmon and
    // /sys/class/thermal; none when the kernel publishes none.
    static std::optional<CpuTemperatureSensor> find();

    // Millidegrees Celsius, as the kernel writes them; absent when the file
    // cannot be read or holds no plausible temperature.
    std::optional<std::int64_t> readMillidegrees() const;

    // The temperature file read, for example "/sys/class/hwmon/hwmon3/temp1_input".
    const std::string& inputPath() const { return inputPath_; }

private:
    explicit CpuTemperatureSensor(std::string inputPath) : inputPath_(std::move(inputPath)) {}
    std::string inputPath_;
};

} // namespace vantrel::os
