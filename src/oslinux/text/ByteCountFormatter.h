#pragma once
// Every byte and rate text of the agent, in one place, written without the
// process locale (a Qt application sets LC_NUMERIC from the user's, and a
// status bar must not get "7,52 GB" from one launch and "7.52 GB" from another).
//
// Storage: the platform formatter's default settings: file count style (decimal
// units, 1000 bytes to a kilobyte), adaptive digits (none for bytes and KB, one
// for MB, two for GB and above, trailing zeros dropped), "Zero KB" for 0, "1 byte"
// and "N bytes" below 1000.
//   500068036608 -> "500.07 GB", 1500000 -> "1.5 MB", 2000000000 -> "2 GB"

#include <cstdint>
#include <string>

namespace vantrel::os {

class NSByteCountFormatter {
public:
    std::string stringFromByteCount(std::int64_t byteCount) const;
};

// Network amounts in binary units with one decimal: "%.1f B", "%.1f KB", "%.1f MB",
// "%.1f GB" (1024 steps, GB the largest). 1536 -> "1.5 KB".
std::string binaryUnitText(double bytes);

// An amount of memory given back, from kibibytes: whole KB below 1024, MB with one
// decimal below 1048576, else GB with two. 524600 -> "512.3 MB".
std::string kibibyteAmountText(std::uint64_t kibibytes);

// Gigabytes (of 1073741824 bytes) with two decimals and a blank: "7.52 GB".
std::string gigabyteText(double gigabytes);
// Whole gigabytes, rounded, with no blank: "16GB".
std::string wholeGigabyteText(double gigabytes);

// value in fixed notation with the given decimals, rounded as printf rounds.
std::string fixedDecimalText(double value, int decimals);

} // namespace vantrel::os
