/*
 * Turns figures into the texts that the panels and the snapshot command share. Non-finite or
 * out-of-range numbers map to kUnknownText, and percents truncate through an integer cast.
 */
#include "metrics/figures/FigureTexts.h"

#include "oslinux/text/ByteCountFormatter.h"

#include <algorithm>
#include <cmath>

namespace vantrel::figures {

std::string percentText(double percent)
{
    // Outside a sane range a figure is as good as unknown (and too large to truncate).
    if (!std::isfinite(percent) || std::fabs(percent) > 1e6) {
        return std::string(kUnknownText);
    }
    // The cast truncates toward zero, so 12.9 gives "12%" and -0.5 gives "0%".
    return std::to_string(static_cast<long long>(percent)) + "%";
}

std::optional<std::string> panelCPULoadText(double load)
{
    // isnormal rejects zero, NaN, infinities and subnormals, so an idle 0 leaves the panel's text
    // as it was.
    if (!std::isnormal(load)) {
        return std::nullopt;
    }
    return percentText(load);
}

std::string cpuLoadText(double load)
{
    return percentText(load);
}

std::string usedMemoryText(double gigabytes)
{
    return std::isfinite(gigabytes) ? os::gigabyteText(gigabytes) : std::string(kUnknownText);
}

std::string memoryTotalText(double gigabytes)
{
    return "(" + (std::isfinite(gigabytes) ? os::wholeGigabyteText(gigabytes) : std::string(kUnknownText)) + ")";
}

MemoryPercent memoryPercent(double fraction)
{
    // The card multiplies in single precision, as its gauge takes the figure.
    const float percent = static_cast<float>(std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0) * 100.0f;
    return {os::fixedDecimalText(static_cast<double>(percent), 0) + "%", static_cast<int>(percent)};
}

std::string storageText(std::int64_t bytes)
{
    return os::NSByteCountFormatter().stringFromByteCount(bytes);
}

std::string storageCapacityText(std::int64_t bytes)
{
    return "(" + storageText(bytes) + ")";
}

std::string rateTextOrInitial(const std::optional<std::string>& text)
{
    // An absent text falls back to kInitialRateText.
    return text.value_or(std::string(kInitialRateText));
}

} // namespace vantrel::figures
