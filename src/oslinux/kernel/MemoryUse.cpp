/*
 * Reads MemTotal, MemFree and MemAvailable from /proc/meminfo text into a MemoryUse, in kibibytes.
 * parseMemoryUse scans line by line and ignores every other key. It refuses the whole file on a
 * garbled or repeated key of the three, or on figures that contradict each other. readMemoryUse
 * only supplies the file's text.
 */
#include "oslinux/kernel/MemoryUse.h"

#include "oslinux/text/KernelText.h"
#include "oslinux/kernel/SystemFiles.h"

#include <string>

namespace vantrel::os {
namespace {

// "   24682080 kB" -> 24682080; anything else is garbled.
std::optional<std::uint64_t> kibibytesOf(std::string_view text)
{
    const auto value = text::nextUnsigned(text);
    // The number must be followed by exactly " kB" and nothing else. Another unit or trailing text
    // makes the line garbled.
    if (!value || text != " kB") {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<MemoryUse> parseMemoryUse(std::string_view meminfo)
{
    std::optional<std::uint64_t> total;
    std::optional<std::uint64_t> free;
    std::optional<std::uint64_t> available;
    while (!meminfo.empty()) {
        const auto lineEnd = meminfo.find('\n');
        const auto line = meminfo.substr(0, lineEnd);
        meminfo.remove_prefix(lineEnd == std::string_view::npos ? meminfo.size() : lineEnd + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const auto key = line.substr(0, colon);
        std::optional<std::uint64_t>* field = key == "MemTotal"       ? &total
                                              : key == "MemFree"      ? &free
                                              : key == "MemAvailable" ? &available
                                                                      : nullptr;
        if (field == nullptr) {
            continue;
        }
        auto value = kibibytesOf(line.substr(colon + 1));
        // A garbled or second MemTotal, MemFree or MemAvailable line fails the whole parse;
        // parseMeminfo instead notes such lines and goes on.
        if (!value || field->has_value()) {
            return std::nullopt;
        }
        *field = value;
    }
    // Free and available may equal total but not exceed it. For example, MemTotal 16000000 with
    // MemFree 17000000 is refused.
    if (!total || !free || !available || *total == 0 || *free > *total || *available > *total) {
        return std::nullopt;
    }
    return MemoryUse{.totalKiB = *total, .freeKiB = *free, .availableKiB = *available};
}

std::optional<MemoryUse> readMemoryUse()
{
    const auto text = readSystemFile("/proc/meminfo", 64 * 1024);
    if (!text) {
        return std::nullopt;
    }
    return parseMemoryUse(*text);
}

} // namespace vantrel::os
