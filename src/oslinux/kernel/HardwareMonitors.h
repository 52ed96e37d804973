#pragma once
// The hardware-monitoring chips (/sys/class/hwmon/hwmonN): each chip's name, the
// device it watches, and its temperature and fan inputs. An input that cannot be
// read (a sleeping drive answers with an error, a missing file is no sensor) is
// left out rather than given as zero.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::os {

struct HwmonTemperature {
    int index = 0;                        // N of tempN_input
    std::optional<std::string> label;     // tempN_label: "Package id 0", "Tctl", "Composite", "edge"
    std::int64_t millidegrees = 0;        // tempN_input, millidegrees Celsius
    std::optional<std::int64_t> maximum;  // tempN_max
    std::optional<std::int64_t> critical; // tempN_crit
};

struct HwmonFan {
    int index = 0;                    // N of fanN_input
    std::optional<std::string> label; // fanN_label
    std::int64_t rpm = 0;             // fanN_input, revolutions per minute
};

struct HwmonChip {
    std::string folder; // "hwmon3"
    std::string name;   // the driver's name file: "coretemp", "k10temp", "nvme", "amdgpu"
    // The last part of the device link's target ("nvme0", "0000:03:00.0", "0:0:0:0"); empty without one.
    std::string device;
    // The block devices of that device ("nvme0n1", "sda"): the disks a drive's chip measures.
    std::vector<std::string> blockDevices;
    std::vector<HwmonTemperature> temperatures; // by index
    std::vector<HwmonFan> fans;                 // by index
};

// Reads the chips and keeps what does not change between readings (which inputs a
// chip has, their labels and limits, the device behind it), so that later readings
// open only the input files. A new reader looks afresh.
class HardwareMonitorReader {
public:
    // Every chip with at least one readable input, in the order of its folder's
    // number (hwmon2 before hwmon10).
    std::vector<HwmonChip> read();

private:
    struct Input {
        std::string path;
        int index = 0;
        std::optional<std::string> label;
        std::optional<std::int64_t> maximum;
        std::optional<std::int64_t> critical;
    };
    struct Chip {
        std::string folder;
        std::string name;
        std::string device;
        std::vector<std::string> blockDevices;
        std::vector<Input> temperatures;
        std::vector<Input> fans;
    };
    void discover();

    bool discovered_ = false;
    std::vector<Chip> chips_;
};

// One reading with a fresh reader.
std::vector<HwmonChip> readHardwareMonitors();

} // namespace vantrel::os
