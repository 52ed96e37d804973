#pragma once
// The dashboard's and the classic panel's figures as texts: one rule for each,
// shared by the panels and the snapshot command, so that a terminal, a status bar
// and the two panels never show one reading in two ways.

#include "metrics/GSNetworkSpeed.h"
#include "metrics/System.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::figures {

// What the panels show before their first reading.
inline constexpr std::string_view kInitialCPULoadText = "%";
inline constexpr std::string_view kInitialCPUTemperatureText = "°C";
inline constexpr std::string_view kInitialStorageText = "GB";
inline constexpr std::string_view kInitialRAMText = "GB";
using metrics::kInitialRateText;
// A figure that could not be read, where no previous text can stand in for it.
inline constexpr std::string_view kUnknownText = "–";

// Percents

// The one text of a percent: truncated toward zero to a whole number (12.9 ->
// "12%", 99.99 -> "99%", so a figure reads 100% only when it is); kUnknownText
// for a figure not known.
std::string percentText(double percent);

// CPU

using metrics::cpuLoad;

// The panel's text, percentText of the load. None for a load that is not a
// normal number (0, NaN): the panel then keeps the text it shows.
std::optional<std::string> panelCPULoadText(double load);

// The text of a one-shot reading, which has no previous text to keep:
// percentText, so "0%" for an idle interval and kUnknownText when not known.
std::string cpuLoadText(double load);

// Memory

// "7.52 GB"; kUnknownText when the figure is not known.
std::string usedMemoryText(double gigabytes);
// "(16GB)"; "(–)" when the total is not known.
std::string memoryTotalText(double gigabytes);

// The classic memory card's figure from a fraction in use (0 to 1): the text rounds
// to a whole percent, the gauge truncates (0.456 -> "46%" and 45).
struct MemoryPercent {
    std::string text;
    int gauge = 0;
};
MemoryPercent memoryPercent(double fraction);

// Storage

// The free space: "123.45 GB", "Zero KB".
std::string storageText(std::int64_t bytes);
// The capacity in parentheses: "(500.07 GB)".
std::string storageCapacityText(std::int64_t bytes);

// Network

// A rate in bytes per second: "12.5 KB/s"; "0 KB/s" before it is measured.
using metrics::rateText;
// A meter's rate text, with "0 KB/s" standing in for one it has not measured.
std::string rateTextOrInitial(const std::optional<std::string>& text);

} // namespace vantrel::figures
