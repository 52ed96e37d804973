/*
 * Reads which CPUs are online and counts the physical cores they occupy. parseCpuList expands the
 * kernel's range list into single CPU numbers. readCpuTopology then looks up each CPU's package
 * and core id and counts the distinct pairs.
 */
#include "oslinux/kernel/CpuTopology.h"

#include "oslinux/kernel/SystemFiles.h"
#include "oslinux/text/KernelText.h"

#include <set>
#include <string>
#include <utility>

namespace vantrel::os {

std::optional<std::vector<int>> parseCpuList(std::string_view list)
{
    std::vector<int> cpus;
    while (!list.empty() && list.front() != '\n') {
        const auto first = text::nextUnsigned(list);
        // The bound of 65535 keeps the cast to int exact and limits how many entries one range can
        // add.
        if (!first || *first > 65535) {
            return std::nullopt;
        }
        std::uint64_t last = *first;
        if (!list.empty() && list.front() == '-') {
            list.remove_prefix(1);
            const auto end = text::nextUnsigned(list);
            if (!end || *end < *first || *end > 65535) {
                return std::nullopt;
            }
            last = *end;
        }
        // Example: "0-3,5\n" gives 0, 1, 2, 3, 5, and the newline ends the loop.
        for (auto cpu = *first; cpu <= last; ++cpu) {
            cpus.push_back(static_cast<int>(cpu));
        }
        if (!list.empty() && list.front() == ',') {
            list.remove_prefix(1);
        }
    }
    // An empty list, or one that is only a newline, is treated as garbled.
    if (cpus.empty()) {
        return std::nullopt;
    }
    return cpus;
}

std::optional<std::vector<int>> readOnlineCpus()
{
    const auto contents = readSystemFile("/sys/devices/system/cpu/online", 4096);
    return contents ? parseCpuList(*contents) : std::nullopt;
}

std::optional<CpuTopology> readCpuTopology()
{
    const auto cpus = readOnlineCpus();
    if (!cpus) {
        return std::nullopt;
    }
    std::set<std::pair<std::int64_t, std::int64_t>> cores;
    for (const int cpu : *cpus) {
        const std::string topology = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
        const auto package = readSystemNumber(topology + "physical_package_id");
        const auto core = readSystemNumber(topology + "core_id");
        // Without topology every logical CPU counts as its own core.
        cores.emplace(package.value_or(0), core.value_or(cpu + (1LL << 32)));
    }
    return CpuTopology{static_cast<std::int32_t>(cpus->size()), static_cast<std::int32_t>(cores.size())};
}

} // namespace vantrel::os
