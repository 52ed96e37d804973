// The byte and rate texts over arbitrary numbers, and the released amount's
// conversion to kilobytes over arbitrary text. The first byte picks the
// conversion; numbers are taken from the next eight bytes.

#include "oslinux/text/ByteCountFormatter.h"
#include "panel/ReleasedAmount.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Traps when the condition fails, so the fuzzer records a crash for that input.
void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// Copies at most sizeof(Number) input bytes into a zeroed buffer, so a short input leaves the
// remaining bytes zero; memcpy avoids alignment and aliasing issues.
template <typename Number> Number numberFrom(const std::uint8_t* data, std::size_t size)
{
    unsigned char bytes[sizeof(Number)] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    Number number;
    std::memcpy(&number, bytes, sizeof number);
    return number;
}

bool endsWithUnit(std::string_view text)
{
    // Both the singular and the plural byte forms are accepted.
    for (const std::string_view unit : {" byte", " bytes", " KB", " MB", " GB", " TB", " PB", " EB"}) {
        if (text.ends_with(unit)) {
            return true;
        }
    }
    return false;
}

void byteCount(std::int64_t count)
{
    const vantrel::os::NSByteCountFormatter formatter;
    const std::string text = formatter.stringFromByteCount(count);
    check(endsWithUnit(text));
    // A count and its negation differ by the sign alone.
    if (count > 0) {
        check(formatter.stringFromByteCount(-count) == "-" + text);
    }
}

void rateTexts(double value)
{
    check(!vantrel::os::binaryUnitText(value).empty());
    check(vantrel::os::gigabyteText(value).ends_with(" GB"));
    check(vantrel::os::wholeGigabyteText(value).ends_with("GB"));
    for (int decimals = 0; decimals <= 2; ++decimals) {
        const std::string text = vantrel::os::fixedDecimalText(value, decimals);
        // Non-finite values face only the non-empty and unit checks above.
        if (std::isfinite(value)) {
            // Reads back as a number, with the decimals asked for.
            double back = 0.0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
            check(error == std::errc() && end == text.data() + text.size());
            const auto point = text.find('.');
            // For decimals 2, "3.14" has size 4 and its point at 1, which leaves 4 - 1 - 1 = 2
            // digits after it.
            check(decimals == 0 ? point == std::string::npos : text.size() - point - 1 == std::size_t(decimals));
        }
    }
}

void kilobytes(std::string_view amount)
{
    const std::string result = vantrel::panel::kilobytesFromReleasedAmount(amount);
    std::string lower(amount);
    for (char& character : lower) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    // Amounts that name kb, in any letter case, are not checked further.
    if (lower.find("kb") != std::string::npos) {
        return;
    }
    // Megabytes and gigabytes come out as a whole number of kilobytes.
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(result.data(), result.data() + result.size(), value);
    check(error == std::errc() && end == result.data() + result.size() && value % 1000 == 0);
    // Text that names neither mb nor gb must convert to 0.
    if (lower.find("mb") == std::string::npos && lower.find("gb") == std::string::npos) {
        check(result == "0");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Empty input has no selector byte to read.
    if (size == 0) {
        return 0;
    }
    const std::uint8_t* rest = data + 1;
    const std::size_t restSize = size - 1;
    // The first byte modulo 4 picks the check; the bytes after it feed the number or the text.
    switch (data[0] % 4) {
    case 0:
        byteCount(numberFrom<std::int64_t>(rest, restSize));
        break;
    case 1:
        rateTexts(numberFrom<double>(rest, restSize));
        break;
    case 2:
        // The kibibyte text of any unsigned value must be longer than three characters.
        check(vantrel::os::kibibyteAmountText(numberFrom<std::uint64_t>(rest, restSize)).size() > 3);
        break;
    default:
        kilobytes(std::string_view(reinterpret_cast<const char*>(rest), restSize));
        break;
    }
    return 0;
}
