/*
 * Turns raw readings into the dashboard's strings. When a figure is not a usable number it returns
 * none, or a bare unit, so the caller can keep or blank its text.
 */
#include "panel/FigureTexts.h"

#include "oslinux/text/ByteCountFormatter.h"

#include <cmath>
#include <cstdio>

namespace vantrel::panel {

std::optional<std::string> cpuLoadText(double load)
{
    // isnormal rejects zero as well as NaN and infinities, so an idle reading of exactly 0 also
    // yields none.
    if (!std::isnormal(load)) {
        return std::nullopt;
    }
    // Truncates rather than rounds: 12.9 gives "12%", 99.99 gives "99%".
    return std::to_string(static_cast<long long>(std::trunc(load))) + "%";
}

std::optional<std::string> usedMemoryText(double usedGigabytes)
{
    if (!std::isfinite(usedGigabytes)) {
        return std::nullopt;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f GB", usedGigabytes);
    return text;
}

double memoryTotalGigabytes(const metrics::MemoryFigures& memory)
{
    // A NaN in any field makes the sum NaN, which memoryTotalText then reports as none.
    return memory.free + memory.active + memory.inactive + memory.wired + memory.compressed;
}

std::optional<std::string> memoryTotalText(const metrics::MemoryFigures& memory)
{
    const double total = memoryTotalGigabytes(memory);
    if (!std::isfinite(total)) {
        return std::nullopt;
    }
    char text[64];
    std::snprintf(text, sizeof text, "(%.0fGB)", total);
    return text;
}

std::string storageText(std::int64_t bytes)
{
    return os::NSByteCountFormatter().stringFromByteCount(bytes);
}

std::string capacityText(std::int64_t bytes)
{
    return "(" + storageText(bytes) + ")";
}

std::string temperatureText(std::optional<double> celsius)
{
    // A missing or non-finite reading gives the unit alone; 47.6 rounds to "48°C".
    if (!celsius || !std::isfinite(*celsius)) {
        return "°C";
    }
    return std::to_string(std::lround(*celsius)) + "°C";
}

} // namespace vantrel::panel
