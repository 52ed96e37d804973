#include "app/ReportEventCommand.h"

#include "Services/LogService.h"
#include "app/CommandDispatcher.h"
#include "reporting/NetworkUtil.h"
#include "reporting/ReportUsageEvent.h"
#include "app/UsageEventWiring.h"

#include <chrono>
#include <cstdio>
#include <future>

namespace vantrel::cli {

int runReportEvent(Arguments arguments)
{
    if (arguments.empty() || arguments.size() > 3 || arguments.front().empty()) {
        std::fprintf(stderr, "usage: vantrelmenu %.*s\n", static_cast<int>(kReportEventUsage.size()),
                     kReportEventUsage.data());
        return 2;
    }
    CommandDispatcher dispatcher;

    const auto settings = EventServerSettings::current();
    const auto record = usageEventRecord(arguments[0], arguments.size() > 1 ? arguments[1] : "",
                                         arguments.size() > 2 ? arguments[2] : "", agentUsageEventSources());
    // The same post and the same log line as a panel's report; the reply is also printed here.
    auto replied = std::make_shared<std::promise<ReplyRecord>>();
    auto reply = replied->get_future();
    NetworkUtil::postObject(settings.eventServerBaseURL, usageEventClassName, settings.eventServerApplicationId, record,
                            [replied](ReplyRecord answer) {
                                logUsageEventReply(answer);
                                replied->set_value(std::move(answer));
                            });
    // The exchange ends by its timeout at the latest; one without a response gives no reply.
    if (reply.wait_for(NetworkUtil::timeout + std::chrono::seconds(10)) != std::future_status::ready) {
        std::fputs("vantrelmenu: the exchange ended without a reply\n", stderr);
        return 1;
    }
    const auto answer = reply.get();
    std::printf("%s\n", describe(answer).c_str());
    return answer.contains("objectId") ? 0 : 1;
}

} // namespace vantrel::cli
