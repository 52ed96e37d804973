#pragma once
// Small, allocation-free readers for the kernel's text files: they never throw
// and report garbled input as absent.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel::os::text {

// Skips blanks, then reads one unsigned decimal number and advances past it.
std::optional<std::uint64_t> nextUnsigned(std::string_view& cursor);

// Skips blanks, then reads one decimal number such as 0.52 and advances past it.
std::optional<double> nextDecimal(std::string_view& cursor);

// The line that starts with key (key includes its separator, "btime "), without the key.
std::optional<std::string_view> lineAfterKey(std::string_view contents, std::string_view key);

// text without leading and trailing blanks (spaces, tabs, line ends).
std::string_view trimmed(std::string_view text);

// A whole text as one number (leading and trailing blanks allowed); absent otherwise.
std::optional<std::int64_t> wholeNumber(std::string_view contents);

} // namespace vantrel::os::text
