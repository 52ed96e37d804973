// The courier child's side (UsageEventCourier.h), in the events part: the
// only part of the agent's usage events that links the network library.

#include "app/agent/UsageEventCourier.h"

#include "Services/LogService.h"
#include "reporting/CourierMessage.h"
#include "reporting/NetworkUtil.h"
#include "reporting/ReportUsageEvent.h"
#include "reporting/TransferEngine.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>

namespace vantrel {
namespace {

// Tells the agent how many exchanges have ended so far. The agent may have gone
// (its output then fails quietly: the posts still finish).
class EndedCount {
public:
    void countOne()
    {
        std::lock_guard lock(mutex_);
        const std::string line = std::to_string(++ended_) + "\n";
        if (::send(STDOUT_FILENO, line.data(), line.size(), MSG_NOSIGNAL) < 0 && errno == ENOTSOCK) {
            (void)!::write(STDOUT_FILENO, line.data(), line.size());
        }
    }

private:
    std::mutex mutex_;
    std::size_t ended_ = 0;
};

} // namespace

int postCourierUsageEvents()
{
    EndedCount ended;
    reporting::CourierMessageReader reader;
    char buffer[4096];
    while (true) {
        const ssize_t received = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received <= 0) {
            break;
        }
        reader.add(std::string_view(buffer, static_cast<std::size_t>(received)));
        while (auto post = reader.next()) {
            reporting::postUsageEventRecord(post->server, std::move(post->record), [&ended] { ended.countOne(); });
        }
        if (reader.broken()) {
            logError("The usage event courier was handed something that is not a usage event; it stops.");
            break;
        }
    }
    // Every exchange ends by its timeout at the latest.
    reporting::TransferEngine::shared().waitUntilIdle(reporting::NetworkUtil::timeout + std::chrono::seconds(5));
    return 0;
}

} // namespace vantrel
