#include "reporting/ReportUsageEvent.h"

#include "Services/LogService.h"
#include "oslinux/dispatch/Dispatch.h"
#include "reporting/NetworkUtil.h"

#include <exception>
#include <utility>

namespace vantrel {

UsageEventReporter::UsageEventReporter(UsageEventSources sources, EventServerSettings server)
    : wiring_(std::make_shared<const Wiring>(Wiring{std::move(sources), std::move(server)}))
{
}

void UsageEventReporter::reportUsageEvent(std::string_view event, std::string_view eventInfo,
                                          std::string_view eventInfo1) const
{
    UsageEventCall call{std::string(event), std::string(eventInfo), std::string(eventInfo1), wiring_->sources.now()};
    dispatch::current().asyncGlobal([wiring = wiring_, call = std::move(call)] {
        EventParameters record;
        try {
            record = usageEventRecord(call, wiring->sources);
        } catch (const std::exception& failure) {
            // A source that fails this badly loses the event, as a failed upload would.
            logError(std::string("A usage event could not be built: ") + failure.what());
            return;
        }
        NetworkUtil::postObject(wiring->server.eventServerBaseURL, usageEventClassName,
                                wiring->server.eventServerApplicationId, std::move(record), logUsageEventReply);
    });
}

void reportUsageEvent(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1,
                      const UsageEventSources& sources, const EventServerSettings& server)
{
    UsageEventReporter(sources, server).reportUsageEvent(event, eventInfo, eventInfo1);
}

void logUsageEventReply(const ReplyRecord& reply)
{
    logInfo(reply);
}

} // namespace vantrel
