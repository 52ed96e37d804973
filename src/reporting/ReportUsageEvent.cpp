#include "reporting/ReportUsageEvent.h"

#include "Services/LogService.h"
#include "oslinux/dispatch/Dispatch.h"

#include <exception>
#include <utility>

namespace vantrel::reporting {

struct UsageEventReporter::Wiring {
    const UsageEventSources sources;
    const EventServerSettings server;
    const UsageEventPost post;
    std::mutex mutex;
    std::deque<UsageEventCall> waiting; // guarded by mutex
    bool building = false;              // guarded by mutex: a worker is emptying `waiting`
};

UsageEventReporter::UsageEventReporter(UsageEventSources sources, EventServerSettings server, UsageEventPost post)
    : wiring_(std::make_shared<Wiring>(std::move(sources), std::move(server), std::move(post)))
{
}

void UsageEventReporter::reportUsageEvent(std::string_view event, std::string_view eventInfo,
                                          std::string_view eventInfo1) const
{
    UsageEventCall call{std::string(event), std::string(eventInfo), std::string(eventInfo1), wiring_->sources.now()};
    bool startWorker = false;
    {
        std::lock_guard lock(wiring_->mutex);
        wiring_->waiting.push_back(std::move(call));
        startWorker = !std::exchange(wiring_->building, true);
    }
    if (startWorker) {
        dispatch::current().asyncGlobal([wiring = wiring_] { buildAndPost(wiring); });
    }
}

void UsageEventReporter::buildAndPost(const std::shared_ptr<Wiring>& wiring)
{
    while (true) {
        UsageEventCall call;
        {
            std::lock_guard lock(wiring->mutex);
            if (wiring->waiting.empty()) {
                wiring->building = false;
                return;
            }
            call = std::move(wiring->waiting.front());
            wiring->waiting.pop_front();
        }
        EventParameters record;
        try {
            record = usageEventRecord(call, wiring->sources);
        } catch (const std::exception& failure) {
            // A source that fails this badly loses the event, as a failed upload would.
            logError(std::string("A usage event could not be built: ") + failure.what());
            continue;
        }
        // This worker is the one hop off the caller's thread: the post goes
        // straight on from here.
        wiring->post(wiring->server, std::move(record));
    }
}

void logUsageEventReply(const ReplyRecord& reply)
{
    logInfo(reply);
}

} // namespace vantrel::reporting
