#include "oslinux/kernel/Meminfo.h"

#include "oslinux/text/KernelText.h"

#include <array>
#include <utility>

namespace vantrel::os {
namespace {

using FieldPointer = Meminfo::Field Meminfo::*;

constexpr std::array<std::pair<std::string_view, FieldPointer>, 16> kFields = {{
    {"MemTotal", &Meminfo::memTotal},
    {"MemFree", &Meminfo::memFree},
    {"MemAvailable", &Meminfo::memAvailable},
    {"Buffers", &Meminfo::buffers},
    {"Cached", &Meminfo::cached},
    {"SwapCached", &Meminfo::swapCached},
    {"Active", &Meminfo::active},
    {"Inactive", &Meminfo::inactive},
    {"Active(file)", &Meminfo::activeFile},
    {"Inactive(file)", &Meminfo::inactiveFile},
    {"SwapTotal", &Meminfo::swapTotal},
    {"SwapFree", &Meminfo::swapFree},
    {"Zswap", &Meminfo::zswap},
    {"Shmem", &Meminfo::shmem},
    {"SReclaimable", &Meminfo::sReclaimable},
    {"SUnreclaim", &Meminfo::sUnreclaim},
}};

// The index of a key's field, or kFields.size() for a key no figure uses.
std::size_t fieldIndex(std::string_view key)
{
    for (std::size_t index = 0; index < kFields.size(); ++index) {
        if (kFields[index].first == key) {
            return index;
        }
    }
    return kFields.size();
}

} // namespace

bool Meminfo::isSuspect(FieldPointer field) const
{
    for (std::size_t index = 0; index < kFields.size(); ++index) {
        if (kFields[index].second == field) {
            return ((garbledFields | repeatedFields) >> index & 1u) != 0;
        }
    }
    return false;
}

Meminfo parseMeminfo(std::string_view contents)
{
    Meminfo record;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::size_t index = fieldIndex(line.substr(0, colon));
        if (index == kFields.size()) {
            continue;
        }
        const std::uint32_t bit = 1u << index;
        auto& field = record.*kFields[index].second;
        if (field || (record.garbledFields & bit) != 0) {
            record.repeatedFields |= bit;
            continue;
        }
        line.remove_prefix(colon + 1);
        const auto kibibytes = text::nextUnsigned(line);
        // A kB figure the size of an exbibyte is garbage, and would overflow in bytes.
        if (!kibibytes || line != " kB" || *kibibytes > (std::uint64_t{1} << 50)) {
            record.garbledFields |= bit;
            continue;
        }
        field = kibibytes;
        // The last of the record's lines in the kernel's order: the forty-odd
        // lines after it (huge pages, direct map) are not read.
        if (index == kFields.size() - 1) {
            break;
        }
    }
    return record;
}

std::optional<Meminfo> readMeminfo()
{
    const auto contents = readSystemFile("/proc/meminfo", 64 * 1024);
    if (!contents) {
        return std::nullopt;
    }
    return parseMeminfo(*contents);
}

std::optional<Meminfo> MeminfoFile::read()
{
    // About 1.5 kB on today's kernels; the fields used sit in its first part.
    char buffer[8192];
    std::optional<std::string_view> contents;
    {
        std::lock_guard lock(mutex_);
        contents = file_.readInto(buffer, sizeof buffer);
    }
    if (!contents) {
        return std::nullopt;
    }
    return parseMeminfo(*contents);
}

} // namespace vantrel::os
