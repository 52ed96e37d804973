/*
 * Converts a released-amount text to kilobytes as text. The input is lowercased, and the unit is
 * chosen by the first of "kb", "mb" or "gb" found anywhere in it. The unit is stripped together
 * with its leading blank, and megabytes or gigabytes are multiplied after truncation. The kilobyte
 * case returns the stripped text unparsed.
 */
#include "panel/ReleasedAmount.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace vantrel::panel {
namespace {

std::string lowerCased(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return lower;
}

std::string withoutEvery(std::string text, std::string_view part)
{
    // The search resumes at the same index because erase shifts the remaining text left onto it.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
    return text;
}

// The whole text as a number, truncated toward zero; 0 for anything else.
std::int64_t truncatedNumber(const std::string& text)
{
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must parse, so "2mb" keeps its "mb" (no blank to match), parsing stops at
    // 'm', and the result is 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
        return 0;
    }
    // Far beyond any machine's memory; keeps the conversion defined.
    if (std::fabs(number) >= 1e12) {
        // The bound keeps the gigabyte product within int64: 1e12 times 1000000 is 1e18, below
        // about 9.2e18.
        return 0;
    }
    return static_cast<std::int64_t>(std::trunc(number));
}

} // namespace

std::string kilobytesFromReleasedAmount(std::string_view amount)
{
    const std::string lower = lowerCased(amount);
    if (lower.find("kb") != std::string::npos) {
        return withoutEvery(lower, " kb");
    }
    if (lower.find("mb") != std::string::npos) {
        return std::to_string(truncatedNumber(withoutEvery(lower, " mb")) * 1000);
    }
    if (lower.find("gb") != std::string::npos) {
        // For example, "1.5 gb" becomes "1.5", which truncates to 1 and gives 1000000.
        return std::to_string(truncatedNumber(withoutEvery(lower, " gb")) * 1000000);
    }
    return "0";
}

} // namespace vantrel::panel
