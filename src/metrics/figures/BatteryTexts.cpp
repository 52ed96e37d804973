/*
 * Renders a battery status as text and as a JSON object. The short text is the floored percent and
 * the state. The detail text adds time left, time to full and health where known. The JSON carries
 * the raw figures, null for unknown ones, plus the detail text.
 */
#include "metrics/figures/BatteryTexts.h"

#include "metrics/Battery.h"

#include <cmath>

namespace vantrel::figures {
namespace {

template <typename Number> nlohmann::json numberOrNull(const std::optional<Number>& value)
{
    // An empty optional becomes JSON null rather than being left out, so every key is present.
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::string wholePercent(double percent)
{
    // Floored before printing: 99.6 reads "99%", so "100%" shows only at a full charge.
    return std::to_string(static_cast<long long>(std::floor(percent))) + "%";
}

} // namespace

std::string hoursAndMinutesText(std::int64_t minutes)
{
    // Formatting is left to the Battery type, so the snapshot and the card share one "h:mm" form.
    return metrics::Battery::timeRemainingText(minutes);
}

std::string batteryShortText(const metrics::BatteryStatus& battery)
{
    return wholePercent(battery.chargePercent) + " " + std::string(metrics::batteryStateName(battery.state));
}

std::string batteryDetailText(const metrics::BatteryStatus& battery)
{
    std::string text = batteryShortText(battery);
    if (battery.minutesToEmpty) {
        text += ", " + hoursAndMinutesText(*battery.minutesToEmpty) + " left";
    }
    if (battery.minutesToFull) {
        text += ", full in " + hoursAndMinutesText(*battery.minutesToFull);
    }
    if (battery.healthPercent) {
        // Health is rounded first and the floor then keeps it: 91.6 reads "92%", 91.4 reads "91%".
        text += ", health " + wholePercent(std::round(*battery.healthPercent));
    }
    return text;
}

nlohmann::json batteryJSON(const std::optional<metrics::BatteryStatus>& battery)
{
    if (!battery) {
        return nullptr;
    }
    return {{"percent", battery->chargePercent},
            {"state", metrics::batteryStateName(battery->state)},
            {"minutesToEmpty", numberOrNull(battery->minutesToEmpty)},
            {"minutesToFull", numberOrNull(battery->minutesToFull)},
            {"healthPercent", numberOrNull(battery->healthPercent)},
            {"externalPower", battery->externalPower},
            {"batteries", battery->batteryCount},
            {"uninterruptiblePowerSupply", battery->uninterruptiblePowerSupply},
            {"text", batteryDetailText(*battery)}};
}

} // namespace vantrel::figures
