/*
 * Finds the hwmon chips once and afterwards rereads only their input files. discover walks the
 * hwmonN folders in numeric order. For each chip it takes the name, the device link and the block
 * devices behind it. It also records every tempN_input and fanN_input with its label, and for
 * temperatures the max and crit limits, each read once. Chips without such inputs are dropped.
 * read runs discover on first use, then reads each stored path and leaves out failed values and
 * chips left with none.
 */
#include "oslinux/kernel/HardwareMonitors.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/SystemFiles.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

namespace vantrel::os {
namespace {

constexpr std::string_view kChips = "/sys/class/hwmon";

// The folder's entry names in the order the directory yields them; if the folder cannot be opened
// or the walk fails partway, whatever was gathered so far is returned, possibly nothing.
std::vector<std::string> entryNames(std::string_view absoluteFolder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(systemPath(absoluteFolder), error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    return names;
}

// N of "hwmonN", "tempN_input": absent when the name is not prefix, digits, suffix.
std::optional<int> numberBetween(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    // The size check demands at least one digit, so "temp_input" is rejected; an empty suffix lets
    // the digits run to the end, as in "hwmon12".
    if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size()) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars must consume every digit character, so "temp1a_input" fails; a leading minus
    // yields a negative number, rejected here, and a value past int's range fails as an error.
    if (error != std::errc() || end != digits.data() + digits.size() || number < 0) {
        return std::nullopt;
    }
    return number;
}

// "nvme0c0n1", the path of a multipath kernel's controller 0 to namespace 1 of
// subsystem 0, stands for the disk "nvme0n1"; anything else for none.
std::optional<std::string> namespaceOfPath(std::string_view child)
{
    // c is the first 'c' and n the last 'n', so "nvme0c0n1" splits into "nvme0", "c0" and "n1",
    // each of which must be its letters followed by digits; the result joins "nvme0" and "n1". A
    // name without a 'c', such as "nvme0n1", gives nothing.
    const auto c = child.find('c');
    const auto n = child.rfind('n');
    if (!child.starts_with("nvme") || c == std::string_view::npos || n == std::string_view::npos || n < c ||
        !numberBetween(child.substr(0, c), "nvme", "") || !numberBetween(child.substr(c, n - c), "c", "") ||
        !numberBetween(child.substr(n), "n", "")) {
        return std::nullopt;
    }
    return std::string(child.substr(0, c)) + std::string(child.substr(n));
}

// The block devices a chip's device stands for: a SCSI disk lists its own under
// block/ (drivetemp); an NVMe controller holds its namespaces as child folders
// named after it (nvme0 -> nvme0n1), or, on a kernel with NVMe multipath, the
// paths to them (nvme0c0n1, the disk nvme0n1).
std::vector<std::string> blockDevicesOf(const std::string& deviceFolder, const std::string& device)
{
    auto names = entryNames(deviceFolder + "/block");
    if (!device.empty()) {
        for (auto& child : entryNames(deviceFolder)) {
            if (!child.starts_with(device)) {
                continue;
            }
            // A direct namespace: for device "nvme0", the child "nvme0n1" passes. A path such as
            // "nvme0c0n1" does not start with "nvme0n", so it falls through to namespaceOfPath.
            if (numberBetween(child, device + "n", "")) {
                names.push_back(std::move(child));
            } else if (auto disk = namespaceOfPath(child)) {
                names.push_back(std::move(*disk));
            }
        }
    }
    // Sorting and then deduplicating keeps a disk found both under block/ and as a child only
    // once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string deviceName(const std::string& chipFolder)
{
    std::error_code error;
    // The last component of the chip's device link target names the device; a missing link, or a
    // target ending in . or .., gives an empty name.
    const auto target = std::filesystem::read_symlink(systemPath(chipFolder + "/device"), error);
    if (error) {
        return {};
    }
    auto name = target.filename().string();
    return name == "." || name == ".." ? std::string() : name;
}

} // namespace

void HardwareMonitorReader::discover()
{
    // Set before the walk, so a discovery that finds nothing is not repeated on later reads.
    discovered_ = true;
    chips_.clear();
    std::vector<std::pair<int, std::string>> folders;
    for (auto& name : entryNames(kChips)) {
        if (const auto number = numberBetween(name, "hwmon", "")) {
            folders.emplace_back(*number, std::move(name));
        }
    }
    // Sorting the (number, folder) pairs puts hwmon2 before hwmon10, which a plain name sort would
    // not.
    std::sort(folders.begin(), folders.end());
    for (const auto& [number, folder] : folders) {
        Chip chip;
        chip.folder = folder;
        std::string attributes = std::string(kChips) + "/" + folder;
        auto name = readSystemLine(attributes + "/name");
        if (!name) {
            // Drivers of kernels before 4.x put the attributes on the device itself.
            attributes += "/device";
            name = readSystemLine(attributes + "/name");
        }
        if (!name) {
            continue;
        }
        chip.name = std::move(*name);
        // The device link is looked up on the chip folder itself, even when the attributes were
        // found in its device folder.
        const std::string chipFolder = std::string(kChips) + "/" + folder;
        chip.device = deviceName(chipFolder);
        chip.blockDevices = blockDevicesOf(chipFolder + "/device", chip.device);
        for (const auto& entry : entryNames(attributes)) {
            const auto temperature = numberBetween(entry, "temp", "_input");
            const auto fan = numberBetween(entry, "fan", "_input");
            if (!temperature && !fan) {
                continue;
            }
            // base drops "_input": ".../temp1_input" gives ".../temp1", from which _label, _max
            // and _crit are read.
            const std::string base =
                attributes + "/" + entry.substr(0, entry.size() - std::string_view("_input").size());
            // Only one of temperature and fan can be set, because their prefixes differ; fans keep
            // no limits.
            Input input{attributes + "/" + entry, temperature ? *temperature : *fan, readSystemLine(base + "_label"),
                        std::nullopt, std::nullopt};
            if (temperature) {
                input.maximum = readSystemNumber(base + "_max");
                input.critical = readSystemNumber(base + "_crit");
                chip.temperatures.push_back(std::move(input));
            } else {
                chip.fans.push_back(std::move(input));
            }
        }
        const auto byIndex = [](const Input& a, const Input& b) { return a.index < b.index; };
        std::sort(chip.temperatures.begin(), chip.temperatures.end(), byIndex);
        std::sort(chip.fans.begin(), chip.fans.end(), byIndex);
        // A chip with no inputs is not kept, so read never revisits its folder.
        if (!chip.temperatures.empty() || !chip.fans.empty()) {
            chips_.push_back(std::move(chip));
        }
    }
}

std::vector<HwmonChip> HardwareMonitorReader::read()
{
    if (!discovered_) {
        discover();
    }
    std::vector<HwmonChip> chips;
    chips.reserve(chips_.size());
    for (const auto& known : chips_) {
        HwmonChip chip{known.folder, known.name, known.device, known.blockDevices, {}, {}};
        for (const auto& input : known.temperatures) {
            // A failed read drops the temperature from this reading only; the input stays known
            // and is tried again next time.
            if (const auto value = readSystemNumber(input.path)) {
                chip.temperatures.push_back({input.index, input.label, *value, input.maximum, input.critical});
            }
        }
        for (const auto& input : known.fans) {
            // A negative fan reading is left out like an unreadable one; temperatures below zero
            // are kept.
            if (const auto value = readSystemNumber(input.path); value && *value >= 0) {
                chip.fans.push_back({input.index, input.label, *value});
            }
        }
        if (!chip.temperatures.empty() || !chip.fans.empty()) {
            chips.push_back(std::move(chip));
        }
    }
    return chips;
}

// Discovers and reads once; nothing is kept between calls.
std::vector<HwmonChip> readHardwareMonitors()
{
    return HardwareMonitorReader().read();
}

} // namespace vantrel::os
