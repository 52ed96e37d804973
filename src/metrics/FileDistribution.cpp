/*
 * Keeps a volume's capacity split into categories as FileType entries, each with a percent given
 * as a fraction of capacity. The constructor seeds the open Calculating remainder and the free
 * space. settledBytes sums every entry before Calculating in enum order, and otherShare is what
 * the capacity leaves beyond them. kRawValues maps each category to its text by enum value, and
 * saturating arithmetic keeps byte sums within int64.
 */
#include "metrics/FileDistribution.h"

#include <array>
#include <limits>

namespace vantrel::metrics {
namespace {

// Must stay in the same order as FileTypeName, because rawValue and fileTypeNameFromRawValue index
// it by the enum's integer value.
constexpr std::array<std::string_view, 12> kRawValues = {"Apps",     "Music",      "Movie",     "Picture",
                                                         "Mail",     "iOS Backup", "iCloud",    "iTunes",
                                                         "Document", "Other",      "Available", "Calculating"};

// Sums of byte counts saturate rather than overflow: no real volume gets near.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // a + b can overflow only when both have the same sign, so the sign of b tells which limit was
    // passed.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

} // namespace

std::int64_t saturatingDifference(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    // a − b overflows only when a and b have opposite signs; a negative b means the true result
    // lies above the maximum.
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return difference;
}

std::string_view rawValue(FileTypeName name)
{
    return kRawValues[static_cast<std::size_t>(name)];
}

std::optional<FileTypeName> fileTypeNameFromRawValue(std::string_view raw)
{
    // A linear, exact, case-sensitive match; an unknown text gives nullopt.
    for (std::size_t index = 0; index < kRawValues.size(); ++index) {
        if (kRawValues[index] == raw) {
            return static_cast<FileTypeName>(index);
        }
    }
    return std::nullopt;
}

FileDistribution::FileDistribution(std::int64_t capacityBytes, std::int64_t availableBytes)
    : capacity(capacityBytes), available(availableBytes)
{
    // Example: a capacity of 500 with 200 available gives a share of 0.4, so Calculating holds 300
    // bytes at 0.6 and Available holds 200 at 0.4.
    const double share = static_cast<double>(available) / static_cast<double>(capacity);
    distribution.push_back({FileTypeName::Calculating, saturatingDifference(capacity, available), 1.0 - share});
    distribution.push_back({FileTypeName::Available, available, share});
}

std::int64_t FileDistribution::settledBytes() const
{
    std::int64_t settled = 0;
    for (const auto& type : distribution) {
        // Relies on enum order: Available comes before Calculating and counts as settled, while
        // Calculating does not. Right after construction the sum is just the available bytes.
        if (type.name < FileTypeName::Calculating) {
            settled = saturatingAdd(settled, type.bytes);
        }
    }
    return settled;
}

FileType FileDistribution::otherShare() const
{
    // Example: a capacity of 500 with Available 200 and Apps 100 settled leaves Other at 200
    // bytes, 0.4 of capacity. An Other entry already in distribution is itself counted as settled.
    const std::int64_t bytes = saturatingDifference(capacity, settledBytes());
    return {FileTypeName::Other, bytes, static_cast<double>(bytes) / static_cast<double>(capacity)};
}

} // namespace vantrel::metrics
