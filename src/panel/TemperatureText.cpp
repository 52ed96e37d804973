/*
 * Rounds a finite Celsius reading to whole degrees and appends the unit text; a missing or
 * non-finite reading gives the unit alone.
 */
#include "panel/TemperatureText.h"

#include "metrics/figures/FigureTexts.h"

#include <cmath>

namespace vantrel::panel {

std::string temperatureText(std::optional<double> celsius)
{
    if (!celsius || !std::isfinite(*celsius)) {
        return std::string(figures::kInitialCPUTemperatureText);
    }
    // lround rounds halves away from zero, so 47.5 gives "48".
    return std::to_string(std::lround(*celsius)) + std::string(figures::kInitialCPUTemperatureText);
}

} // namespace vantrel::panel
