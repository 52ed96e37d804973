/*
 * Parses numbers and lines out of kernel text with std::from_chars, which ignores the locale and
 * does not throw. The next* readers take the cursor by reference and move it past what they read,
 * so repeated calls walk one line field by field. On failure they return nothing, and the cursor
 * has lost only its leading blanks.
 */
#include "oslinux/text/KernelText.h"

#include <charconv>

namespace vantrel::os::text {
namespace {

// Skips only spaces and tabs, so a reader stops at a line end instead of going on to the next
// line's number.
void skipBlanks(std::string_view& cursor)
{
    std::size_t at = 0;
    while (at < cursor.size() && (cursor[at] == ' ' || cursor[at] == '\t')) {
        ++at;
    }
    cursor.remove_prefix(at);
}

} // namespace

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<std::uint64_t> nextUnsigned(std::string_view& cursor)
{
    skipBlanks(cursor);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(cursor.data(), cursor.data() + cursor.size(), value);
    if (error != std::errc()) {
        return std::nullopt;
    }
    cursor.remove_prefix(static_cast<std::size_t>(end - cursor.data()));
    return value;
}

std::optional<double> nextDecimal(std::string_view& cursor)
{
    skipBlanks(cursor);
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(cursor.data(), cursor.data() + cursor.size(), value, std::chars_format::fixed);
    if (error != std::errc()) {
        return std::nullopt;
    }
    cursor.remove_prefix(static_cast<std::size_t>(end - cursor.data()));
    return value;
}

// The first line that starts with key wins; a last line without a line end is still checked.
std::optional<std::string_view> lineAfterKey(std::string_view contents, std::string_view key)
{
    std::size_t at = 0;
    while (at < contents.size()) {
        const std::size_t end = contents.find('\n', at);
        const std::string_view line =
            contents.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (line.starts_with(key)) {
            return line.substr(key.size());
        }
        if (end == std::string_view::npos) {
            break;
        }
        at = end + 1;
    }
    return std::nullopt;
}

std::optional<std::int64_t> wholeNumber(std::string_view contents)
{
    const std::string_view text = trimmed(contents);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be the number: "-42" followed by a line end gives -42, while "42
    // kB" gives none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace vantrel::os::text
