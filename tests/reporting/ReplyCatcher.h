#pragma once
// Collects the replies that posts hand to their completions, with the thread each came on.

#include "reporting/NetworkRecords.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vantrel::testing {

class ReplyCatcher {
public:
    struct Caught {
        reporting::ReplyRecord reply;
        std::thread::id thread;
    };

    reporting::ReplyCompletion completion()
    {
        return [this](reporting::ReplyRecord reply) {
            std::lock_guard lock(mutex_);
            caught_.push_back({std::move(reply), std::this_thread::get_id()});
            arrived_.notify_all();
        };
    }

    // Waits (at most the timeout) until count replies have come; returns what came.
    std::vector<Caught> waitFor(std::size_t count, std::chrono::seconds timeout = std::chrono::seconds(20))
    {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, timeout, [&] { return caught_.size() >= count; });
        return caught_;
    }

    std::vector<Caught> caught()
    {
        std::lock_guard lock(mutex_);
        return caught_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Caught> caught_;
};

} // namespace vantrel::testing
