/*
 * Answers host-information queries (basic info, load, task counts, boot time) from /proc and /sys
 * text. The anonymous helpers each read one file: the online CPU list, the memory block counts,
 * MemTotal and /proc/loadavg. hostBasicInfo prefers memory counted from online memory blocks and
 * falls back to MemTotal. It counts physical cores as distinct (package, core) pairs.
 * hostLoadInfo, getloadavg and processorSetLoadInfo all draw on readLoadAverage, and hostLoadInfo
 * scales its averages by LOAD_SCALE.
 */
#include "oslinux/kernel/KernelQueries.h"

#include "oslinux/text/KernelText.h"
#include "oslinux/files/OsRoot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::os {
namespace {

// A CPU list such as "0-3,5,7-8" (the kernel's cpulist format); absent when garbled.
std::optional<std::vector<int>> parseCpuList(std::string_view list)
{
    std::vector<int> cpus;
    // Reads ranges and single numbers up to the line end the sysfs file carries: "0-3,5" gives 0,
    // 1, 2, 3 and 5.
    while (!list.empty() && list.front() != '\n') {
        const auto first = text::nextUnsigned(list);
        // Numbers above 65535 count as garbled, which also caps a range at 65536 entries.
        if (!first || *first > 65535) {
            return std::nullopt;
        }
        std::uint64_t last = *first;
        if (!list.empty() && list.front() == '-') {
            list.remove_prefix(1);
            const auto end = text::nextUnsigned(list);
            // A reversed range such as "5-3" makes the whole list absent.
            if (!end || *end < *first || *end > 65535) {
                return std::nullopt;
            }
            last = *end;
        }
        for (auto cpu = *first; cpu <= last; ++cpu) {
            cpus.push_back(static_cast<int>(cpu));
        }
        if (!list.empty() && list.front() == ',') {
            list.remove_prefix(1);
        }
    }
    // An empty list counts as garbled, so a caller never gets zero online CPUs from a file it
    // could read.
    if (cpus.empty()) {
        return std::nullopt;
    }
    return cpus;
}

std::optional<std::vector<int>> onlineCpus()
{
    const auto contents = readSystemFile("/sys/devices/system/cpu/online", 4096);
    return contents ? parseCpuList(*contents) : std::nullopt;
}

std::optional<std::int64_t> readNumber(const std::string& absolutePath)
{
    const auto contents = readSystemFile(absolutePath, 4096);
    return contents ? text::wholeNumber(*contents) : std::nullopt;
}

std::optional<std::uint64_t> installedMemoryFromBlocks()
{
    const auto blockSizeText = readSystemLine("/sys/devices/system/memory/block_size_bytes");
    if (!blockSizeText) {
        return std::nullopt;
    }
    std::uint64_t blockSize = 0;
    const char* digits = blockSizeText->data();
    // block_size_bytes is hexadecimal: "8000000" is 134217728 bytes, 128 MiB.
    if (std::from_chars(digits, digits + blockSizeText->size(), blockSize, 16).ec != std::errc()) {
        return std::nullopt;
    }
    std::error_code error;
    std::uint64_t online = 0;
    for (std::filesystem::directory_iterator entry(systemPath("/sys/devices/system/memory"), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Only memoryN entries whose online file reads exactly 1 are counted.
        if (name.starts_with("memory") && readNumber("/sys/devices/system/memory/" + name + "/online") == 1) {
            ++online;
        }
    }
    if (blockSize == 0 || online == 0) {
        return std::nullopt;
    }
    // Example: 128 MiB blocks with 64 online give 8 GiB.
    return blockSize * online;
}

std::optional<std::uint64_t> memTotalBytes()
{
    const auto contents = readSystemFile("/proc/meminfo", 64 * 1024);
    if (!contents) {
        return std::nullopt;
    }
    auto line = text::lineAfterKey(*contents, "MemTotal:");
    if (!line) {
        return std::nullopt;
    }
    const auto kilobytes = text::nextUnsigned(*line);
    // Only a value followed by exactly " kB" is accepted, then multiplied by 1024 to give bytes.
    return kilobytes && *line == " kB" ? std::optional(*kilobytes * 1024) : std::nullopt;
}

struct LoadAverage {
    double averages[3] = {};
    std::uint64_t threads = 0;
};

std::optional<LoadAverage> readLoadAverage()
{
    const auto contents = readSystemFile("/proc/loadavg", 4096);
    if (!contents) {
        return std::nullopt;
    }
    std::string_view cursor = *contents;
    LoadAverage load;
    for (double& average : load.averages) {
        const auto value = text::nextDecimal(cursor);
        // Each of the three averages must be finite, non-negative and at most one million, or the
        // whole reading fails.
        if (!value || !std::isfinite(*value) || *value < 0.0 || *value > 1e6) {
            return std::nullopt;
        }
        average = *value;
    }
    // "running/total" scheduling entities.
    if (text::nextUnsigned(cursor) && cursor.starts_with('/')) {
        cursor.remove_prefix(1);
        load.threads = text::nextUnsigned(cursor).value_or(0);
    }
    return load;
}

integer_t scaled(double value)
{
    // Fixed point: the value times LOAD_SCALE, rounded to the nearest integer.
    return static_cast<integer_t>(std::lround(value * LOAD_SCALE));
}

} // namespace

kern_return_t hostBasicInfo(host_basic_info& info)
{
    const auto cpus = onlineCpus();
    auto memory = installedMemoryFromBlocks();
    // Without a readable memory block count, MemTotal from /proc/meminfo is used instead.
    if (!memory) {
        memory = memTotalBytes();
    }
    if (!memory) {
        return KERN_FAILURE;
    }
    std::set<std::pair<std::int64_t, std::int64_t>> cores;
    // With no CPU list the loop is empty, so both CPU counts come out 0 while the call still
    // succeeds.
    for (const int cpu : cpus.value_or(std::vector<int>{})) {
        const std::string topology = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
        const auto package = readNumber(topology + "physical_package_id");
        // The 1 << 32 offset puts a CPU's fallback core id above any 32-bit core_id, so a CPU
        // without core_id never merges with a real core of package 0.
        const auto core = readNumber(topology + "core_id");
        // Without topology every logical CPU counts as its own core.
        cores.emplace(package.value_or(0), core.value_or(cpu + (1LL << 32)));
    }
    info.max_mem = *memory;
    info.logical_cpu = cpus ? static_cast<integer_t>(cpus->size()) : 0;
    // Two hyperthreads sharing a package and core_id count as one core.
    info.physical_cpu = static_cast<integer_t>(cores.size());
    return KERN_SUCCESS;
}

kern_return_t hostLoadInfo(host_load_info& info)
{
    const auto load = readLoadAverage();
    if (!load) {
        return KERN_FAILURE;
    }
    const auto online = onlineCpus();
    const double cpus = online ? static_cast<double>(online->size()) : 1.0;
    for (int index = 0; index < 3; ++index) {
        info.avenrun[index] = scaled(load->averages[index]);
        // Spare capacity, online CPUs minus the load and never below zero: 4 CPUs at load 1.5 give
        // 2.5 before scaling. Without a CPU list, one CPU is assumed.
        info.mach_factor[index] = scaled(std::max(0.0, cpus - load->averages[index]));
    }
    return KERN_SUCCESS;
}

int getloadavg(double averages[], int count)
{
    const auto load = readLoadAverage();
    if (!load || count < 0) {
        return -1;
    }
    // A count above 3 fills only three slots; the return value says how many were filled.
    const int filled = std::min(count, 3);
    std::copy_n(load->averages, filled, averages);
    return filled;
}

kern_return_t processorSetLoadInfo(processor_set_load_info& info)
{
    std::error_code error;
    std::filesystem::directory_iterator entry(systemPath("/proc"), error);
    if (error) {
        return KERN_FAILURE;
    }
    std::int64_t tasks = 0;
    // Counts the all-digit /proc entries, one per process; an error partway stops the walk with
    // the count so far.
    for (std::filesystem::directory_iterator end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            ++tasks;
        }
    }
    const auto load = readLoadAverage();
    info.task_count = static_cast<integer_t>(tasks);
    // Taken from loadavg's total field and capped to the int32 range; it is 0 when loadavg cannot
    // be read.
    info.thread_count = load ? static_cast<integer_t>(std::min<std::uint64_t>(load->threads, INT32_MAX)) : 0;
    return KERN_SUCCESS;
}

int sysctlBootTime(timeval& bootTime)
{
    const auto contents = readSystemFile("/proc/stat");
    if (!contents) {
        return -1;
    }
    // btime is the boot moment in whole seconds, so tv_usec is set to 0.
    auto line = text::lineAfterKey(*contents, "btime ");
    const auto seconds = line ? text::nextUnsigned(*line) : std::nullopt;
    if (!seconds || *seconds > static_cast<std::uint64_t>(INT64_MAX)) {
        return -1;
    }
    bootTime.tv_sec = static_cast<std::int64_t>(*seconds);
    bootTime.tv_usec = 0;
    return 0;
}

} // namespace vantrel::os
