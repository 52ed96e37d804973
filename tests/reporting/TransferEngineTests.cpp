#include "reporting/TransferEngine.h"

#include "reporting/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>

using namespace std::chrono_literals;
using vantrel::reporting::ExchangeOutcome;
using vantrel::reporting::HttpPost;
using vantrel::reporting::TransferEngine;
using vantrel::testing::LoopbackServer;

namespace {

struct Outcomes {
    std::mutex mutex;
    std::vector<ExchangeOutcome> outcomes;

    TransferEngine::Finished keep()
    {
        return [this](ExchangeOutcome outcome) {
            std::lock_guard lock(mutex);
            outcomes.push_back(std::move(outcome));
        };
    }
};

} // namespace

// A server that answers one post at a time, each within the timeout, takes far
// longer than the timeout for the whole burst: posts waiting their turn behind
// it are not timed out, because it keeps answering.
TEST(TransferEngine, PostsWaitingBehindABusyServerThatKeepsAnsweringAllArrive)
{
    LoopbackServer busy(LoopbackServer::httpReply("201 Created", "application/json", R"({"objectId":"b"})"),
                        LoopbackServer::Mode::reply, 40ms);
    constexpr std::size_t posts = 60; // 60 x 40 ms = 2.4 s of work against a 1 s timeout
    Outcomes outcomes;
    for (std::size_t i = 0; i < posts; ++i) {
        TransferEngine::shared().submit(
            {.url = busy.baseURL() + "/classes/McrEvent", .headers = {}, .body = "{}", .timeout = 1s}, outcomes.keep());
    }
    ASSERT_TRUE(TransferEngine::shared().waitUntilIdle(30s));

    ASSERT_EQ(outcomes.outcomes.size(), posts);
    for (const auto& outcome : outcomes.outcomes) {
        EXPECT_FALSE(outcome.transportError) << *outcome.transportError;
        EXPECT_EQ(outcome.statusCode, 201);
    }
    EXPECT_EQ(busy.connectionCount(), posts);
}
