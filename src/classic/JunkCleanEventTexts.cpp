/*
 * Formats the detail texts of the two junk-clean usage events: a byte total as thousands with a
 * fraction, and a status with its message as a parenthesised pair with the message quoted and
 * escaped.
 */
#include "classic/JunkCleanEventTexts.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace vantrel::classic {

std::string cleanJunkFilesEventInfo(std::int64_t totalBytes)
{
    // Zero and negative totals give "0", with no fraction.
    if (totalBytes < 1) {
        return "0";
    }
    const double thousands = static_cast<double>(totalBytes) / 1000.0;
    // Fixed notation (never an exponent) in the fewest digits that round-trip.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), thousands, std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    // Whole results print without a point in fixed form: 1000 bytes gives "1", which becomes
    // "1.0".
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string quotedText(std::string_view text)
{
    std::string quoted = "\"";
    for (const char character : text) {
        switch (character) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '\0':
            quoted += "\\0";
            break;
        default: {
            const auto byte = static_cast<unsigned char>(character);
            if (byte < 0x20 || byte == 0x7F) {
                std::array<char, 12> escape{};
                std::snprintf(escape.data(), escape.size(), "\\u{%X}", byte);
                quoted += escape.data();
            } else {
                quoted += character;
            }
        }
        }
    }
    quoted += '"';
    return quoted;
}

std::string cleanResultEventInfo(vigil::JunkFileScanService::DeleteStatus status, std::string_view message)
{
    // The status's qualified name and the quoted message, joined by ", " inside parentheses.
    return "(" + vigil::qualifiedName(status) + ", " + quotedText(message) + ")";
}

} // namespace vantrel::classic
