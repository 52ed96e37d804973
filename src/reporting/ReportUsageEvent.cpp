#include "reporting/ReportUsageEvent.h"

#include "Services/LogService.h"
#include "reporting/NetworkUtil.h"

namespace vantrel {

void reportUsageEvent(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1)
{
    reportUsageEvent(event, eventInfo, eventInfo1, UsageEventSources::system(), EventServerSettings::current());
}

void reportUsageEvent(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1,
                      const UsageEventSources& sources, const EventServerSettings& server)
{
    NetworkUtil::postObject(server.eventServerBaseURL, usageEventClassName, server.eventServerApplicationId,
                            usageEventRecord(event, eventInfo, eventInfo1, sources), logUsageEventReply);
}

void logUsageEventReply(const ReplyRecord& reply)
{
    logInfo(reply);
}

} // namespace vantrel
