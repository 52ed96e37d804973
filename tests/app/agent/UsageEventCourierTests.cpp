// The desktop agent's usage events leave through a child of the agent's own
// program; what reaches the server is what the agent would have posted itself.

#include "app/agent/UsageEventCourier.h"

#include "reporting/CourierMessage.h"
#include "reporting/LoopbackServer.h"
#include "reporting/RequestBody.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>
#include <thread>

namespace {

using namespace std::chrono_literals;
using vantrel::reporting::EventParameters;
using vantrel::testing::LoopbackServer;

// Waits, at most the limit, until the server has seen `count` requests.
bool receives(const LoopbackServer& server, std::size_t count)
{
    // 400 slices of 50 ms give a 20 s limit. The final check uses ==, so more requests than
    // expected also fail.
    for (int slice = 0; slice < 400 && server.requests().size() < count; ++slice) {
        std::this_thread::sleep_for(50ms);
    }
    return server.requests().size() == count;
}

EventParameters record(const std::string& info1)
{
    // Records differ only in eventInfo1, so each sent record can be matched to the one that was
    // received.
    return {{"event", "MenuAssistant:Open"}, {"eventInfo", "courier"}, {"eventInfo1", info1}};
}

TEST(UsageEventCourier, PostsEveryRecordOnceAsTheAgentWouldAlsoAfterAPause)
{
    LoopbackServer server(LoopbackServer::httpReply("HTTP/1.1 201 Created", "application/json",
                                                    R"({"objectId":"x","createdAt":"2026-01-01T00:00:00.000Z"})"));
    const vantrel::reporting::EventServerSettings settings{server.baseURL(), "appIdForTests0123456789"};
    vantrel::UsageEventCourier courier(VANTREL_EVENTS_PART);

    std::vector<EventParameters> sent;
    // The explicit length 5 keeps the zero byte, because the literal on its own would end at it.
    for (const std::string& info1 : std::vector<std::string>{"0", "1", std::string("a\0b\xc3\n", 5)}) {
        sent.push_back(record(info1));
        courier.post(settings, sent.back());
    }
    ASSERT_TRUE(receives(server, 3));
    // Long enough, as a rule, for the first child to have ended: the next record then starts another.
    std::this_thread::sleep_for(500ms);
    sent.push_back(record("3"));
    courier.post(settings, sent.back());
    ASSERT_TRUE(receives(server, 4));

    // Arrival order is not compared, so both sides go into multisets.
    std::multiset<std::string> expected;
    for (const auto& parameters : sent) {
        expected.insert(vantrel::reporting::jsonBody(parameters));
    }
    std::multiset<std::string> received;
    for (const auto& request : server.requests()) {
        EXPECT_EQ(vantrel::testing::requestLine(request), "POST /parse/classes/McrEvent HTTP/1.1");
        EXPECT_EQ(vantrel::testing::headerOf(request, "X-Parse-Application-Id"), "appIdForTests0123456789");
        received.insert(vantrel::testing::bodyOf(request));
    }
    EXPECT_EQ(received, expected);
}

TEST(UsageEventCourier, TheMessageCarriesEveryByteAndARecordArrivesWholeInAnyPieces)
{
    const vantrel::reporting::EventServerSettings settings{"http://127.0.0.1:9/parse", "id:with:colons"};
    // The length 7 keeps the zero byte in the value, and the empty key with an empty value must
    // survive as well.
    const EventParameters first{{"event", std::string("x\0y:12:", 7)}, {"", ""}};
    const EventParameters second{{"eventInfo", std::string(3000, 'z')}};
    const std::string bytes =
        vantrel::reporting::courierMessage(settings, first) + vantrel::reporting::courierMessage(settings, second);
    vantrel::reporting::CourierMessageReader reader;
    std::vector<EventParameters> records;
    // Seven bytes at a time cuts messages at arbitrary points. next() is drained after each piece
    // because one piece can complete a record.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        reader.add(std::string_view(bytes).substr(at, 7));
        while (auto post = reader.next()) {
            EXPECT_EQ(post->server.eventServerBaseURL, settings.eventServerBaseURL);
            EXPECT_EQ(post->server.eventServerApplicationId, settings.eventServerApplicationId);
            records.push_back(post->record);
        }
    }
    EXPECT_EQ(records, (std::vector<EventParameters>{first, second}));
    // Every byte has been consumed, and no partial message is left behind.
    EXPECT_FALSE(reader.holdsPart());

    vantrel::reporting::CourierMessageReader garbled;
    // Input that does not begin with a valid length yields nothing and marks the reader broken.
    garbled.add("12x:not a length");
    EXPECT_EQ(garbled.next(), std::nullopt);
    EXPECT_TRUE(garbled.broken());
}

} // namespace
