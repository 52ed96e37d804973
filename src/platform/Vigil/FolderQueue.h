#pragma once
// A queue of folders still to visit, shared by a few threads: a thread takes a
// folder, visits it, and offers the subfolders it finds back to the queue, so a
// wide tree keeps every thread busy however unevenly its branches are sized.
// Each queued folder holds an open handle; when the queue is crowded a thread
// visits further subfolders itself, depth first, which keeps handles few.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel::vigil {

// One per core, at most eight, unless the caller asks for a number.
inline unsigned workerCount(unsigned requested)
{
    if (requested > 0) {
        return requested;
    }
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

template <typename Work> class FolderQueue {
public:
    static constexpr std::size_t crowdedAt = 128;

    void add(Work work)
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
            queued_.store(queue_.size(), std::memory_order_relaxed);
            ++pending_;
        }
        ready_.notify_one();
    }

    bool isCrowded() const { return queued_.load(std::memory_order_relaxed) >= crowdedAt; }

    // Runs `worker` on `threads` threads, this one included, and returns when all
    // have returned. Fewer threads when no more can be started. What any of them
    // throws ends the walk for all and is thrown again here, on the calling
    // thread, so no helper thread ever ends the process.
    void runOnThreads(unsigned threads, const std::function<void()>& worker)
    {
        std::mutex failureMutex;
        std::exception_ptr failure;
        const auto guarded = [&] {
            try {
                worker();
            } catch (...) {
                {
                    std::lock_guard lock(failureMutex);
                    if (!failure) {
                        failure = std::current_exception();
                    }
                }
                abandon();
            }
        };
        {
            std::vector<std::jthread> helpers;
            for (unsigned i = 1; i < threads; ++i) {
                try {
                    helpers.emplace_back(guarded);
                } catch (const std::system_error&) {
                    break;
                }
            }
            guarded();
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    // Waits for a folder; false once every folder added has been visited, or the walk was abandoned.
    bool take(Work& work)
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return abandoned_ || !queue_.empty() || pending_ == 0; });
        if (abandoned_ || queue_.empty()) {
            return false;
        }
        work = std::move(queue_.front());
        queue_.pop_front();
        queued_.store(queue_.size(), std::memory_order_relaxed);
        return true;
    }

    // A taken folder has been visited (its offered subfolders are already added).
    void finish()
    {
        bool allDone = false;
        {
            std::lock_guard lock(mutex_);
            allDone = --pending_ == 0;
        }
        if (allDone) {
            ready_.notify_all();
        }
    }

private:
    void abandon()
    {
        {
            std::lock_guard lock(mutex_);
            abandoned_ = true;
        }
        ready_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Work> queue_;
    std::size_t pending_ = 0; // added and not yet finished
    bool abandoned_ = false;
    std::atomic<std::size_t> queued_{0};
};

} // namespace vantrel::vigil
