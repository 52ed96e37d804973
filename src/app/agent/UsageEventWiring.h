#pragma once
// The usage event's sources as the agent wires them: the time and the zone from
// the clock and ICU, the main application's version from its installed bundle,
// the user id from the settings shared with the main application, the machine's
// model, the distribution from os-release (the kernel's release without it), and
// the UI kit's interface language. Every source is read afresh for each record,
// on the worker that builds it.

#include "reporting/ReportUsageEvent.h"

#include <filesystem>

namespace vantrel {

reporting::UsageEventSources agentUsageEventSources();

// What the panels are handed to report with: the agent's sources and the event
// server's settings in force when it is made; the records leave through the
// agent's usage event courier (UsageEventCourier.h), the program `courier`,
// never from the agent itself.
reporting::UsageEventReporter agentUsageEventReporter(const std::filesystem::path& courier);

} // namespace vantrel
