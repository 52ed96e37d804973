#pragma once
// Reporting usage events: the one implementation behind both panels'
// reportUsageEvent. The caller pays for taking the time and copying its texts;
// the rest of the record is built on a worker of the global queue and handed to
// the upload client there. A reporter builds one record at a time, in the order
// of the calls, so a burst of reports keeps one worker busy rather than every
// core, and the caller is not crowded off its own. The server's reply is logged
// at info level, and nothing else happens with it.

#include "reporting/EventServerSettings.h"
#include "reporting/UsageEventRecord.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string_view>

namespace vantrel::reporting {

class UsageEventReporter {
public:
    UsageEventReporter(UsageEventSources sources, EventServerSettings server);

    // Takes the time and the texts, and returns; may be called from any thread.
    void reportUsageEvent(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1) const;

private:
    struct Wiring;
    static void buildAndPost(const std::shared_ptr<Wiring>& wiring);

    // Shared with the worker that still builds records when the reporter is gone.
    std::shared_ptr<Wiring> wiring_;
};

// One report with the given sources and server.
void reportUsageEvent(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1,
                      const UsageEventSources& sources, const EventServerSettings& server);

// What each report's completion does with the reply: one info line.
void logUsageEventReply(const ReplyRecord& reply);

} // namespace vantrel::reporting
