#pragma once
// The one place where HTTP exchanges run: a single network thread drives every
// transfer through one libcurl multi handle. A burst of posts costs one thread
// and a few shared connections, however many posts there are.
//
// Deadlines: a post ends at its timeout, counted from its hand-over. Posts beyond
// the running limit wait their turn in order, and time spent waiting while a
// server keeps answering does not count: the post then gets its whole timeout
// when it starts. So a burst to a dead or silent server ends after one timeout,
// and a burst to a busy server that keeps answering is not lost.

#include "reporting/CurlHandles.h"
#include "reporting/NetworkRecords.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::reporting {

struct HttpPost {
    std::string url;
    std::vector<std::string> headers; // "Name: value", sent in this order
    std::string body;
    std::chrono::milliseconds timeout; // the whole exchange, from its start to the last byte
};

class TransferEngine {
public:
    // Called once per post, on the network thread.
    using Finished = std::function<void(ExchangeOutcome outcome)>;

    // A reply body longer than this ends the exchange as a transport failure.
    static constexpr std::size_t replyBodyLimit = 1024 * 1024;
    // Exchanges running at once (and connections kept); further posts wait their turn.
    static constexpr std::size_t runningLimit = 16;

    // The process's engine, started at first use; it stops with the process.
    static TransferEngine& shared();

    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // Hands a post over from any thread and returns at once.
    void submit(HttpPost post, Finished finished);

    // Waits until every post handed over has finished (its Finished returned);
    // false when that did not happen within the timeout.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

    std::thread::id networkThreadId() const { return thread_.get_id(); }

private:
    struct Transfer;
    using Clock = std::chrono::steady_clock;
    struct Handover {
        HttpPost post;
        Finished finished;
        Clock::time_point handedOver;
    };

    TransferEngine();
    void run();
    void startWaiting();
    void expireWaiting();
    std::chrono::milliseconds timeoutFromNow(const Handover& handover) const;
    void start(Handover handover);
    void finish(CURL* easy, CURLcode result);
    void dropAll();
    void markFinished(std::size_t count);
    static std::size_t collectReply(char* data, std::size_t size, std::size_t count, void* transfer);

    curl::MultiHandle multi_;
    // Network thread only:
    std::map<CURL*, std::unique_ptr<Transfer>> running_;
    std::deque<Handover> waiting_;
    Clock::time_point lastResponse_{}; // when an exchange last got an HTTP response

    std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<Handover> incoming_; // guarded by mutex_
    std::size_t unfinished_ = 0;     // guarded by mutex_
    bool stopping_ = false;          // guarded by mutex_

    std::thread thread_;
};

} // namespace vantrel::reporting
