#include "app/commands/ReportEventCommand.h"

#include "Services/LogService.h"
#include "app/agent/AgentSettings.h"
#include "app/commands/CommandDispatcher.h"
#include "app/agent/UsageEventWiring.h"
#include "reporting/NetworkUtil.h"
#include "reporting/ReportUsageEvent.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

namespace vantrel::cli {
namespace {

// Distinct from a failed exchange (1): the user chose that nothing is sent.
constexpr int usageEventsSwitchedOff = 3;

} // namespace

int reportEvent(const EventRequest& event)
{
    CommandDispatcher dispatcher;
    if (const auto message = AgentSettings::unreadableFileMessage()) {
        std::fprintf(stderr, "vantrelmenu: %s; nothing was sent\n", message->c_str());
        return 1;
    }
    if (!AgentSettings::usageEvents()) {
        std::fputs("vantrelmenu: usage events are switched off (vantrelmenu ui usage-events on); nothing was sent\n",
                   stderr);
        return usageEventsSwitchedOff;
    }

    const auto settings = reporting::EventServerSettings::current();
    const auto record = reporting::usageEventRecord(event.name, event.info, event.info1, agentUsageEventSources());
    reporting::NetworkUtil::prepare(); // here, on the main thread, not on the post's worker
    // The same post and the same log line as a panel's report; the reply is also printed here.
    auto replied = std::make_shared<std::promise<reporting::ReplyRecord>>();
    auto reply = replied->get_future();
    reporting::NetworkUtil::postObject(settings.eventServerBaseURL, reporting::usageEventClassName,
                                       settings.eventServerApplicationId, record,
                                       [replied](reporting::ReplyRecord answer) {
                                           reporting::logUsageEventReply(answer);
                                           replied->set_value(std::move(answer));
                                       });
    // The exchange ends by its timeout at the latest; one without a response gives no reply.
    if (reply.wait_for(reporting::NetworkUtil::timeout + std::chrono::seconds(10)) != std::future_status::ready) {
        std::fputs("vantrelmenu: the exchange ended without a reply\n", stderr);
        return 1;
    }
    const auto answer = reply.get();
    std::printf("%s\n", describe(answer).c_str());
    return answer.contains("objectId") ? 0 : 1;
}

} // namespace vantrel::cli
