#pragma once
// Reporting usage events: the one implementation behind both panels'
// reportUsageEvent. The caller pays for taking the time and copying its texts;
// the rest of the record is built on a worker of the global queue and handed to
// where it goes there. A reporter builds one record at a time, in the order
// of the calls, so a burst of reports keeps one worker busy rather than every
// core, and the caller is not crowded off its own. The server's reply is logged
// at info level, and nothing else happens with it.

#include "reporting/EventServerSettings.h"
#include "reporting/UsageEventRecord.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace vantrel::reporting {

// Where a built record goes: called on the worker that built it, one record at
// a time, in the order of the reports.
using UsageEventPost = std::function<void(const EventServerSettings& server, EventParameters record)>;

class UsageEventReporter {
public:
    // Posts each record from this process, through the upload client
    // (NetworkUtil): defined with it, so only its users link the network library.
    UsageEventReporter(UsageEventSources sources, EventServerSettings server);
    // Hands each record to `post`.
    UsageEventReporter(UsageEventSources sources, EventServerSettings server, UsageEventPost post);

    // Takes the time and the texts, and returns; may be called from any thread.
    void reportUsageEvent(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1) const;

private:
    struct Wiring;
    static void buildAndPost(const std::shared_ptr<Wiring>& wiring);

    // Shared with the worker that still builds records when the reporter is gone.
    std::shared_ptr<Wiring> wiring_;
};

// One report with the given sources and server, posted from this process
// (defined with the upload client, as the reporter that posts).
void reportUsageEvent(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1,
                      const UsageEventSources& sources, const EventServerSettings& server);

// What each report's completion does with the reply: one info line.
void logUsageEventReply(const ReplyRecord& reply);

// The post of a record from this process, with the reply logged; `ended` runs
// once the exchange has ended, however it ended (defined with the upload client).
void postUsageEventRecord(const EventServerSettings& server, EventParameters record, std::function<void()> ended = {});

} // namespace vantrel::reporting
