#pragma once
// `vantrelmenu report-event`: reports one usage event to the configured event
// server, as a panel would, and prints the server's reply.

#include "app/HeadlessCommands.h"
#include "app/modules/CommandRequests.h"

namespace vantrel::cli {

CommandRun defineReportEvent(CLI::App& command);

// Posts the event and prints the reply (in the commands module); the exit code.
int reportEvent(const EventRequest& event);

} // namespace vantrel::cli
