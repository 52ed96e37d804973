/*
 * Turns byte counts into unit texts that do not depend on the locale, since every fraction is
 * printed by std::to_chars through fixedDecimalText. stringFromByteCount walks the decimal units
 * from KB to EB and stops at the first whose rounded value stays under 1000. It hands that value
 * to decimalText, which rounds it and strips trailing zeros. The other functions pick a binary
 * unit by thresholds and keep a fixed number of decimals.
 */
#include "oslinux/text/ByteCountFormatter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace vantrel::os {
namespace {

struct DecimalUnit {
    std::string_view name;
    int digits;
};

// Digits kept for each unit, from KB upward; counts below 1000 bytes never reach this table.
constexpr std::array<DecimalUnit, 6> kUnits = {{
    {"KB", 0},
    {"MB", 1},
    {"GB", 2},
    {"TB", 2},
    {"PB", 2},
    {"EB", 2},
}};

// The value rounded half away from zero to digits places, without trailing zeros.
std::string decimalText(double value, int digits)
{
    // Rounding here first makes ties go away from zero before to_chars prints the already rounded
    // value. With digits 0 there is no point, so the stripping is skipped and "10" keeps its zero.
    // For example, 1234 bytes is 1.234 KB, which rounds to 1 and prints as "1".
    const double scale = std::pow(10.0, digits);
    const double rounded = std::round(value * scale) / scale;
    std::string text = fixedDecimalText(rounded, digits);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

} // namespace

std::string NSByteCountFormatter::stringFromByteCount(std::int64_t byteCount) const
{
    if (byteCount == 0) {
        return "Zero KB";
    }
    // The magnitude as unsigned, so that the most negative count has one too.
    const std::uint64_t magnitude = byteCount < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(byteCount)
                                                  : static_cast<std::uint64_t>(byteCount);
    const std::string sign = byteCount < 0 ? "-" : "";
    if (magnitude == 1) {
        return sign + "1 byte";
    }
    if (magnitude < 1000) {
        return sign + std::to_string(magnitude) + " bytes";
    }
    double divisor = 1000.0;
    for (std::size_t index = 0; index < kUnits.size(); ++index, divisor *= 1000.0) {
        const double value = static_cast<double>(magnitude) / divisor;
        const double scale = std::pow(10.0, kUnits[index].digits);
        // A value that rounds up to 1000 of this unit reads as 1 of the next.
        if (std::round(value * scale) / scale >= 1000.0 && index + 1 < kUnits.size()) {
            continue;
        }
        return sign + decimalText(value, kUnits[index].digits) + " " + std::string(kUnits[index].name);
    }
    return sign + "0 EB"; // not reached: 64-bit counts stay below 10 EB
}

std::string fixedDecimalText(double value, int decimals)
{
    // Room for the largest double in fixed notation.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

std::string binaryUnitText(double bytes)
{
    if (bytes < 1024.0) {
        return fixedDecimalText(bytes, 1) + " B";
    }
    if (bytes < 1048576.0) {
        // 0.0009765625 is exactly 1/1024. The unit is chosen before rounding, so 1048575 bytes
        // reads "1024.0 KB".
        return fixedDecimalText(bytes * 0.0009765625, 1) + " KB";
    }
    if (bytes < 1073741824.0) {
        return fixedDecimalText(bytes * (1.0 / 1048576.0), 1) + " MB";
    }
    return fixedDecimalText(bytes * (1.0 / 1073741824.0), 1) + " GB";
}

std::string kibibyteAmountText(std::uint64_t kibibytes)
{
    constexpr std::uint64_t perMebibyte = 1024;
    constexpr std::uint64_t perGibibyte = 1024 * 1024;
    // Unlike stringFromByteCount, trailing zeros stay: 1048576 KiB gives "1.00 GB".
    if (kibibytes < perMebibyte) {
        return std::to_string(kibibytes) + " KB";
    }
    if (kibibytes < perGibibyte) {
        return fixedDecimalText(static_cast<double>(kibibytes) / perMebibyte, 1) + " MB";
    }
    return fixedDecimalText(static_cast<double>(kibibytes) / perGibibyte, 2) + " GB";
}

std::string gigabyteText(double gigabytes)
{
    return fixedDecimalText(gigabytes, 2) + " GB";
}

std::string wholeGigabyteText(double gigabytes)
{
    return fixedDecimalText(gigabytes, 0) + "GB";
}

} // namespace vantrel::os
