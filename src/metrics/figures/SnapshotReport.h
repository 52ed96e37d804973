#pragma once
// The dashboard's figures as one line or one JSON object, for terminals and
// status bars (waybar reads "text", "tooltip" and "percentage").

#include "metrics/figures/DashboardFigures.h"

#include <nlohmann/json.hpp>
#include <string>

namespace vantrel::figures {

// "CPU 12%  RAM 7.52 GB (16GB)  Storage 123.45 GB (500.07 GB)  Down 1.0 KB/s  Up 0.0 B/s"
std::string snapshotLine(const DashboardFigures& figures);

// Texts and raw numbers (percent, bytes, bytes per second); a figure that is not
// known is null, never 0, and "percentage" is left out while the load is unknown.
nlohmann::json snapshotJSON(const DashboardFigures& figures, double intervalSeconds);

} // namespace vantrel::figures
