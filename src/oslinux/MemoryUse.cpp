/*
 * Reads the memory totals from /proc/meminfo, under the root systemPath resolves. readMemoryUse
 * slurps the whole file and hands the text to parseMemoryUse. The parser walks it line by line and
 * keeps only MemTotal, MemFree and MemAvailable, in kibibytes. The whole reading is rejected if
 * one of those three is garbled, repeated or missing, if the total is zero, or if free or
 * available exceeds the total.
 */
#include "oslinux/MemoryUse.h"

#include "oslinux/OsRoot.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace vantrel::os {
namespace {

// "   24682080 kB" -> 24682080; anything else is garbled.
std::optional<std::uint64_t> kibibytesOf(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts no sign, so "-5 kB" fails. A value past the uint64 range fails too, with
    // result_out_of_range. The end check also rejects a value with no digits.
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    // The rest of the line must be exactly " kB", so a trailing "\r", a second space or any other
    // unit fails.
    if (std::string_view(end, static_cast<std::size_t>(text.data() + text.size() - end)) != " kB") {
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
        // A last line without a newline gives npos, which consumes the rest and ends the loop.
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
        // Lines with other keys, such as "Buffers", are skipped without looking at their values.
        if (field == nullptr) {
            continue;
        }
        auto value = kibibytesOf(line.substr(colon + 1));
        // A repeated key fails the whole text rather than letting either copy win.
        if (!value || field->has_value()) {
            return std::nullopt;
        }
        *field = value;
    }
    // For example, MemFree 20 with MemTotal 16 is impossible, so nothing is returned rather than a
    // negative amount of used memory.
    if (!total || !free || !available || *total == 0 || *free > *total || *available > *total) {
        return std::nullopt;
    }
    return MemoryUse{.totalKiB = *total, .freeKiB = *free, .availableKiB = *available};
}

std::optional<MemoryUse> readMemoryUse()
{
    std::ifstream file(systemPath("/proc/meminfo"), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    // The file is read whole before parsing, so the parser always sees complete lines.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return std::nullopt;
    }
    return parseMemoryUse(text);
}

} // namespace vantrel::os
