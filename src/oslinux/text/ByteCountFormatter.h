#pragma once
// Byte counts as people read them, with the platform formatter's default
// settings: file count style (decimal units, 1000 bytes to a kilobyte), adaptive
// digits (none for bytes and KB, one for MB, two for GB and above, trailing zeros
// dropped), "Zero KB" for 0, "1 byte" and "N bytes" below 1000.
//   500068036608 -> "500.07 GB", 1500000 -> "1.5 MB", 2000000000 -> "2 GB"

#include <cstdint>
#include <string>

namespace vantrel::os {

class NSByteCountFormatter {
public:
    std::string stringFromByteCount(std::int64_t byteCount) const;
};

} // namespace vantrel::os
