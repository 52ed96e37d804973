#pragma once
// The CPU card's temperature: whole degrees Celsius ("48°C"), or the unit alone
// ("°C") where the machine publishes no CPU temperature.

#include <optional>
#include <string>

namespace vantrel::panel {

std::string temperatureText(std::optional<double> celsius);

} // namespace vantrel::panel
