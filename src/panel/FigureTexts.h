#pragma once
// How the dashboard writes its figures. The same rules print `snapshot`'s line,
// so a panel and a terminal never disagree about one reading.

#include "metrics/System.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::panel {

// The CPU load (user plus system percent) truncated to whole percent: 12.9 reads
// "12%", 99.99 reads "99%". None for a load that is not a normal number (NaN, 0,
// infinite): the panel then keeps the text it had.
std::optional<std::string> cpuLoadText(double load);

// Used memory in gigabytes: "7.52 GB". None when the reading failed (NaN).
std::optional<std::string> usedMemoryText(double usedGigabytes);

// The memory total of one reading (free, active, inactive, wired, compressed;
// no speculative pages) as "(16GB)"; none when the reading failed.
std::optional<std::string> memoryTotalText(const metrics::MemoryFigures& memory);
double memoryTotalGigabytes(const metrics::MemoryFigures& memory);

// A byte count with the byte-count formatter's defaults: "123.45 GB", "Zero KB".
std::string storageText(std::int64_t bytes);
// The capacity in brackets: "(500.07 GB)".
std::string capacityText(std::int64_t bytes);

// A temperature in whole degrees Celsius, "48°C"; "°C" alone when there is none.
std::string temperatureText(std::optional<double> celsius);

} // namespace vantrel::panel
