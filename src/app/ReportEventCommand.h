#pragma once
// `vantrelmenu report-event`: reports one usage event to the configured event
// server, as a panel would, and prints the server's reply.

#include "app/HeadlessCommands.h"

namespace vantrel::cli {

inline constexpr std::string_view kReportEventUsage = "report-event EVENT [EVENT_INFO [EVENT_INFO1]]";

int runReportEvent(Arguments arguments);

} // namespace vantrel::cli
