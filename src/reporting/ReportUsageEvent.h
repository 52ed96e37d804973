#pragma once
// Reporting one usage event: the one implementation behind both panels'
// reportUsageEvent. Builds the record on the calling thread (any thread), hands
// it to the upload client and returns; the server's reply is logged at info
// level, and nothing else happens with it.

#include "reporting/EventServerSettings.h"
#include "reporting/UsageEventRecord.h"

#include <string_view>

namespace vantrel {

void reportUsageEvent(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1);

// The same with other sources and another server.
void reportUsageEvent(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1,
                      const UsageEventSources& sources, const EventServerSettings& server);

// What each report's completion does with the reply: one info line.
void logUsageEventReply(const ReplyRecord& reply);

} // namespace vantrel
