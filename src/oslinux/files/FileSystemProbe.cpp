#include "oslinux/files/FileSystemProbe.h"

#include <condition_variable>
#include <sys/statvfs.h>
#include <system_error>
#include <thread>

namespace vantrel::os {

struct FileSystemProbe::Answer {
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    std::optional<FileSystemFigures> figures;
};

std::optional<FileSystemFigures> fileSystemFigures(const std::filesystem::path& path)
{
    struct statvfs figures {};
    if (::statvfs(path.c_str(), &figures) != 0) {
        return std::nullopt;
    }
    const auto fragment = static_cast<std::uint64_t>(figures.f_frsize);
    return FileSystemFigures{static_cast<std::int64_t>(static_cast<std::uint64_t>(figures.f_blocks) * fragment),
                             static_cast<std::int64_t>(static_cast<std::uint64_t>(figures.f_bavail) * fragment)};
}

FileSystemProbe::FileSystemProbe(Query query, std::chrono::milliseconds deadline)
    : query_(std::move(query)), deadline_(deadline)
{
}

std::optional<FileSystemFigures> FileSystemProbe::figuresWithin(const std::filesystem::path& path)
{
    std::lock_guard lock(mutex_);
    if (const auto earlier = outstanding_.find(path); earlier != outstanding_.end()) {
        // Once its thread has finished, the entry may hold the answer's last share:
        // settle it under the answer's lock and let the entry go only after unlocking.
        bool settled = false;
        {
            std::lock_guard answerLock(earlier->second->mutex);
            settled = earlier->second->done;
        }
        if (!settled) {
            return std::nullopt;
        }
        outstanding_.erase(earlier);
    }

    auto answer = std::make_shared<Answer>();
    try {
        // The thread owns a share of the answer and the query, so it may outlive the probe.
        std::thread([answer, query = query_, path] {
            std::optional<FileSystemFigures> figures;
            try {
                figures = query(path);
            } catch (...) {
                // Contained: a failed query is an unknown figure, never the end of the agent.
            }
            std::lock_guard answerLock(answer->mutex);
            answer->figures = figures;
            answer->done = true;
            answer->ready.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt; // no thread to be had: figures unknown this time
    }

    std::unique_lock answerLock(answer->mutex);
    if (!answer->ready.wait_for(answerLock, deadline_, [&] { return answer->done; })) {
        outstanding_.emplace(path, std::move(answer));
        return std::nullopt;
    }
    return answer->figures;
}

} // namespace vantrel::os
