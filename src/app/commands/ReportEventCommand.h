#pragma once
// `vantrelmenu report-event`: reports one usage event to the configured event
// server, as a panel would, and prints the server's reply.

#include "app/commandline/CommandRequests.h"

namespace vantrel::cli {

// Posts the event and prints the reply; the exit code.
int reportEvent(const EventRequest& event);

} // namespace vantrel::cli
