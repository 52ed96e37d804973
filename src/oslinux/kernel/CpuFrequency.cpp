/*
 * Lists the online CPUs found under /sys/devices/system/cpu, together with their hardware and
 * policy maximum frequencies. Folders named cpuN are kept. One is dropped only when its "online"
 * file reads a number other than 1. For each CPU kept, the two cpufreq limits are read, and each
 * is absent when its file cannot be read.
 */
#include "oslinux/kernel/CpuFrequency.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/SystemFiles.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace vantrel::os {

std::vector<CpuFrequencyLimits> readCpuFrequencyLimits()
{
    constexpr std::string_view folder = "/sys/devices/system/cpu";
    std::vector<CpuFrequencyLimits> cpus;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(systemPath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string number = name.starts_with("cpu") ? name.substr(3) : std::string();
        // This accepts "cpu0" to "cpu99999". It rejects "cpufreq", "cpuidle" and numbers of six or
        // more digits, so std::stoi below cannot overflow.
        if (number.empty() || number.size() > 5 ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        const std::string cpu = std::string(folder) + "/" + name;
        // cpu0 often has no "online" file: it cannot be taken offline.
        if (readSystemNumber(cpu + "/online").value_or(1) != 1) {
            continue;
        }
        cpus.push_back({std::stoi(number), readSystemNumber(cpu + "/cpufreq/cpuinfo_max_freq"),
                        readSystemNumber(cpu + "/cpufreq/scaling_max_freq")});
    }
    return cpus;
}

} // namespace vantrel::os
