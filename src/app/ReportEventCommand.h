#pragma once
// `vantrelmenu report-event`: reports one usage event to the configured event
// server, as a panel would, and prints the server's reply.

#include "app/HeadlessCommands.h"

namespace vantrel::cli {

CommandRun defineReportEvent(CLI::App& command);

} // namespace vantrel::cli
