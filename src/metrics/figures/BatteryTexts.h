#pragma once
// The battery in the words of the snapshot and of its JSON object.

#include "metrics/BatteryStatus.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace vantrel::figures {

// "86% discharging": the charge rounded down, as a battery gauge counts, and the state.
std::string batteryShortText(const metrics::BatteryStatus& battery);

// "86% discharging, 2:05 left, health 92%" (time and health where known).
std::string batteryDetailText(const metrics::BatteryStatus& battery);

// "h:mm": 125 minutes read "2:05".
std::string hoursAndMinutesText(std::int64_t minutes);

// The figures raw, unknown ones null; null without a battery.
nlohmann::json batteryJSON(const std::optional<metrics::BatteryStatus>& battery);

} // namespace vantrel::figures
