#pragma once
// The one place where HTTP exchanges run: a single network thread drives every
// transfer through one libcurl multi handle. A burst of posts costs one thread
// and shares connections, however many posts there are; each ends at its own
// deadline.

#include "reporting/CurlHandles.h"
#include "reporting/NetworkRecords.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel {

struct HttpPost {
    std::string url;
    std::vector<std::string> headers; // "Name: value", sent in this order
    std::string body;
    std::chrono::milliseconds timeout; // the whole exchange, from hand-over to the last byte
};

class TransferEngine {
public:
    // Called once per post, on the network thread.
    using Finished = std::function<void(ExchangeOutcome outcome)>;

    // A reply body longer than this ends the exchange as a transport failure.
    static constexpr std::size_t replyBodyLimit = 1024 * 1024;
    // Connections open at once to one server; further posts wait their turn.
    static constexpr long connectionsPerHost = 16;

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
    struct Handover {
        HttpPost post;
        Finished finished;
    };

    TransferEngine();
    void run();
    void start(Handover handover);
    void finish(CURL* easy, CURLcode result);
    void dropRunning();
    void markFinished(std::size_t count);
    static std::size_t collectReply(char* data, std::size_t size, std::size_t count, void* transfer);

    curl::MultiHandle multi_;
    std::map<CURL*, std::unique_ptr<Transfer>> running_; // network thread only

    std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<Handover> incoming_; // guarded by mutex_
    std::size_t unfinished_ = 0;     // guarded by mutex_
    bool stopping_ = false;          // guarded by mutex_

    std::thread thread_;
};

} // namespace vantrel
