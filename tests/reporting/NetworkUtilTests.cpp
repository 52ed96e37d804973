/*
 * Exercises the upload path end to end. postObject queues its work on the installed dispatcher,
 * and the test drains that queue. The shared TransferEngine then runs the exchange on its network
 * thread against a LoopbackServer, and handleReply turns the outcome into the record a
 * ReplyCatcher collects. Fixture tests post nothing until runUntilIdle drains the queue, and they
 * wait for the engine to go idle so no exchange outlives its server. The plain TEST cases call
 * handleReply directly with a hand-built outcome and need no server, and the last test checks the
 * text that jsonBody builds.
 */
#include "reporting/NetworkUtil.h"
#include "reporting/RequestBody.h"
#include "reporting/TransferEngine.h"

#include "oslinux/kernel/ProcessThreads.h"
#include "oslinux/logging/SystemLog.h"
#include "oslinux/dispatch/VirtualDispatcher.h"
#include "reporting/LoopbackServer.h"
#include "reporting/ReplyCatcher.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using vantrel::dispatch::ScopedDispatcher;
using vantrel::dispatch::VirtualDispatcher;
using vantrel::reporting::EventParameters;
using vantrel::reporting::ExchangeOutcome;
using vantrel::reporting::NetworkUtil;
using vantrel::reporting::ReplyRecord;
using vantrel::reporting::TransferEngine;
using vantrel::testing::LoopbackServer;
using vantrel::testing::ReplyCatcher;
using json = nlohmann::json;

namespace {

// The dispatcher runs global work at once on the calling thread, so everything
// that is not the network thread's shows up on the test's own thread.
class NetworkUtilTest : public ::testing::Test {
protected:
    // Declared before installed, so it is constructed before, and destroyed after, the member that
    // installs it for the test's lifetime.
    VirtualDispatcher dispatcher;
    ScopedDispatcher installed{dispatcher};
    // Shared by post and onlyReply; tests that post several times with separate expectations use a
    // local ReplyCatcher instead, so replies cannot mix.
    ReplyCatcher catcher;

    // Queues one post with a fixed class name and application id, then drains the dispatcher so
    // the queued work starts the exchange; the reply comes later, on the network thread, into
    // catcher.
    void post(const std::string& baseURL, EventParameters parameters = {{"event", "MenuAssistant:Open"}})
    {
        NetworkUtil::postObject(baseURL, "McrEvent", "appIdForTests0123456789", std::move(parameters),
                                catcher.completion());
        dispatcher.runUntilIdle();
    }

    // Waits for the first reply, then for the engine to be idle, and only then counts, so a late
    // second reply from the same post still fails the test.
    ReplyRecord onlyReply()
    {
        auto caught = catcher.waitFor(1);
        EXPECT_TRUE(TransferEngine::shared().waitUntilIdle(20s));
        EXPECT_EQ(catcher.caught().size(), 1u) << "exactly one reply";
        // An empty record when nothing came, after the count check above has already failed.
        return caught.empty() ? ReplyRecord{} : caught.front().reply;
    }
};

// The error member when it is a JSON string, otherwise an empty text, so callers can search it
// without checking its type.
std::string errorText(const ReplyRecord& reply)
{
    auto found = reply.find("error");
    return found != reply.end() && found->second.is_string() ? found->second.get<std::string>() : "";
}

// Holds zero bytes inside, so it is always used with an explicit length of 71; a string built from
// the pointer alone would stop at the first zero, and the array also carries the literal's closing
// zero.
const char kGzipObject[] = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x56\xca\x4f\xca\x4a\x4d\x2e\xf1\x4c\x51"
                           "\xb2\x52\x4a\xaf\x32\x54\xd2\x51\x4a\x2e\x4a\x4d\x2c\x49\x4d\x71\x2c\x01\x8a\x18\x19"
                           "\x18\x99\xea\x1a\x18\x02\x51\x88\x81\x81\x15\x18\xe9\x19\x18\x18\x44\x29\xd5\x02\x00"
                           "\xe1\xc8\x9f\x6b\x39\x00\x00\x00";

} // namespace

// One POST to the class path under the base URL, the three headers in a fixed order, a single gzip
// Accept-Encoding, no Expect header, and a compact body in key order.
TEST_F(NetworkUtilTest, SendsOnePostWithTheHeadersTimeoutAndCompactBody)
{
    LoopbackServer server(LoopbackServer::httpReply("201 Created", "application/json", R"({"objectId":"a1"})"));
    NetworkUtil::postObject(server.baseURL(), "McrEvent", "appIdForTests0123456789",
                            {{"event", "MenuAssistant:Open"}, {"eventInfo", ""}, {"language", "pt-PT"}},
                            catcher.completion());
    // Before runUntilIdle nothing has run: postObject has only put one block on the dispatcher's
    // queue.
    EXPECT_EQ(dispatcher.pendingCount(), 1u) << "the caller only queues the work";
    dispatcher.runUntilIdle();
    auto caught = catcher.waitFor(1);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_NE(caught.front().thread, std::this_thread::get_id()) << "the reply never comes on the caller's thread";
    EXPECT_EQ(caught.front().thread, TransferEngine::shared().networkThreadId());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests.front();
    EXPECT_EQ(vantrel::testing::requestLine(request), "POST /parse/classes/McrEvent HTTP/1.1");
    EXPECT_EQ(vantrel::testing::headerOf(request, "X-Parse-Application-Id"), "appIdForTests0123456789");
    EXPECT_EQ(vantrel::testing::headerOf(request, "Content-Type"), "application/json");
    EXPECT_EQ(vantrel::testing::headerOf(request, "Accept-Encoding"), "gzip");
    EXPECT_EQ(vantrel::testing::headerCount(request, "Accept-Encoding"), 1u);
    EXPECT_EQ(vantrel::testing::headerCount(request, "Expect"), 0u);
    // find is case-sensitive and returns the first offset of each exact spelling, so the order
    // check compares where the three header names first appear in the raw bytes.
    const auto applicationId = request.find("X-Parse-Application-Id:");
    const auto contentType = request.find("Content-Type:");
    const auto acceptEncoding = request.find("Accept-encoding:");
    EXPECT_TRUE(applicationId < contentType && contentType < acceptEncoding) << request;
    // No spaces after separators, and the empty eventInfo is kept as an empty string rather than
    // dropped.
    EXPECT_EQ(vantrel::testing::bodyOf(request), R"({"event":"MenuAssistant:Open","eventInfo":"","language":"pt-PT"})");
}

// Every rule of handleReply, as a server on the wire produces it.
TEST_F(NetworkUtilTest, TurnsEachKindOfAnswerIntoItsReply)
{
    // A case either fixes the whole record, or leaves exact null and checks only the start of the
    // parser's message, whose wording comes from the JSON library.
    struct Case {
        const char* what;
        std::string reply;
        json exact;                 // the whole reply, when it is fixed
        std::string parseErrorLead; // else: an error whose text is this lead and the parser's message
        const char* errorCode;      // ... with this errorCode, or none (nullptr)
    };
    // No Content-Length and no body bytes. The empty-body case gets a parse error, while this one
    // is expected to give "Data Parse Fail", as handleReply does for a 201 with no body.
    const std::string noBody201 = "HTTP/1.1 201 Created\r\nConnection: close\r\n\r\n";
    // On 201 an object passes through unchanged, an array or a missing body gives a bare error, a
    // bare number its own message, and text that does not parse only the parser's message. On
    // other statuses an object passes through whatever the content type, other JSON gives
    // errorCode and "Data Parse Fail!", and text that does not parse gives errorCode and "Parse
    // Error:" plus the message.
    const Case cases[] = {
        {"201 with an object",
         LoopbackServer::httpReply("201 Created", "application/json", R"({"objectId":"a1","n":2})"),
         {{"objectId", "a1"}, {"n", 2}},
         "",
         nullptr},
        {"201 with a gzip body",
         "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\nContent-Length: 71\r\n"
         "Connection: close\r\n\r\n" +
             std::string(kGzipObject, 71),
         {{"objectId", "gz1"}, {"createdAt", "2025-01-01T00:00:00.000Z"}},
         "",
         nullptr},
        {"201 with an empty body", LoopbackServer::httpReply("201 Created", "application/json", ""), nullptr, "",
         nullptr},
        {"201 with a bare number",
         LoopbackServer::httpReply("201 Created", "application/json", "5"),
         {{"error", "JSON text did not start with an array or an object."}},
         "",
         nullptr},
        {"201 with an array",
         LoopbackServer::httpReply("201 Created", "application/json", "[1,2]"),
         {{"error", "Data Parse Fail"}},
         "",
         nullptr},
        {"201 without a body", noBody201, {{"error", "Data Parse Fail"}}, "", nullptr},
        {"400 with a JSON error",
         LoopbackServer::httpReply("400 Bad Request", "application/json",
                                   R"({"code":119,"error":"Permission denied"})"),
         {{"code", 119}, {"error", "Permission denied"}},
         "",
         nullptr},
        {"403 without a content type",
         LoopbackServer::httpReply("403 Forbidden", "", R"({"error":"unauthorized"})"),
         {{"error", "unauthorized"}},
         "",
         nullptr},
        {"404 with an array",
         LoopbackServer::httpReply("404 Not Found", "application/json", "[]"),
         {{"errorCode", "404"}, {"error", "Data Parse Fail!"}},
         "",
         nullptr},
        {"503 with an empty body", LoopbackServer::httpReply("503 Service Unavailable", "text/plain", ""), nullptr,
         "Parse Error:", "503"},
        {"500 with HTML", LoopbackServer::httpReply("500 Internal Server Error", "text/html", "<html>oops</html>"),
         nullptr, "Parse Error:", "500"},
    };
    // Each case has its own catcher and server, so a reply can only come from that case's
    // exchange.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        ReplyCatcher local;
        LoopbackServer server(testCase.reply);
        NetworkUtil::postObject(server.baseURL(), "McrEvent", "id", {{"event", "e"}}, local.completion());
        dispatcher.runUntilIdle();
        auto caught = local.waitFor(1);
        ASSERT_EQ(caught.size(), 1u);
        const auto& reply = caught.front().reply;
        // A fixed expectation compares the whole record; the rest check the error's start and the
        // record's members.
        if (!testCase.exact.is_null()) {
            EXPECT_EQ(json(reply), testCase.exact);
            continue;
        }
        // The parser's own message follows the lead directly: "Parse Error:[json.exception...".
        const auto text = errorText(reply);
        // rfind from position 0 can only match at the start, so this tests a prefix. For 500, for
        // example, the text must begin "Parse Error:[json.exception.parse_error".
        EXPECT_EQ(text.rfind(testCase.parseErrorLead + "[json.exception.parse_error", 0), 0u) << text;
        // With a code, the record holds exactly errorCode and that same error text; without one,
        // error is its only member.
        if (testCase.errorCode != nullptr) {
            EXPECT_EQ(json(reply), json({{"errorCode", testCase.errorCode}, {"error", text}}));
        } else {
            EXPECT_EQ(reply.size(), 1u) << json(reply);
        }
    }
    // Keeps the next test from starting while an exchange from these cases is still running.
    EXPECT_TRUE(TransferEngine::shared().waitUntilIdle(20s));
}

// Copying and printing a reply recurse once per level: a hostile server's deep
// reply would overflow the network thread's stack, so it is refused while read.
TEST_F(NetworkUtilTest, AReplyNestedDeeperThanTheLimitIsAParseErrorNotACrash)
{
    // One object level around 60000 arrays, all closed again, so the text is valid JSON and only
    // its depth can make it fail.
    const std::string deep = R"({"a":)" + std::string(60000, '[') + std::string(60000, ']') + "}";
    const std::string message = "The reply is nested deeper than 64 levels.";
    const struct {
        const char* status;
        json expected;
    } cases[] = {
        {"201 Created", {{"error", message}}},
        {"400 Bad Request", {{"errorCode", "400"}, {"error", "Parse Error:" + message}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.status);
        ReplyCatcher local;
        LoopbackServer server(LoopbackServer::httpReply(testCase.status, "application/json", deep));
        NetworkUtil::postObject(server.baseURL(), "McrEvent", "id", {{"event", "e"}}, local.completion());
        dispatcher.runUntilIdle();
        auto caught = local.waitFor(1);
        ASSERT_EQ(caught.size(), 1u);
        EXPECT_EQ(json(caught.front().reply), testCase.expected);
    }
    EXPECT_TRUE(TransferEngine::shared().waitUntilIdle(20s));
}

TEST(NetworkUtilHandleReply, SixtyFourLevelsAreReadAndSixtyFiveRefused)
{
    // The outer object is one level, so levels - 1 arrays inside give exactly levels: nested(64)
    // is an object around 63 arrays, and nested(65) an object around 64.
    const auto nested = [](std::size_t levels) {
        return R"({"a":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    std::vector<ReplyRecord> replies;
    auto keep = [&](ReplyRecord reply) { replies.push_back(std::move(reply)); };
    // Called with a made-up outcome. The checks that follow read replies at once, so the
    // completion is expected to run before handleReply returns.
    NetworkUtil::handleReply({.statusCode = 201, .body = nested(64)}, keep);
    NetworkUtil::handleReply({.statusCode = 201, .body = nested(65)}, keep);
    ASSERT_EQ(replies.size(), 2u);
    // At the limit the record equals a plain parse of the same text, so nothing is cut or altered.
    EXPECT_EQ(json(replies[0]), json::parse(nested(64)));
    EXPECT_EQ(errorText(replies[1]), "The reply is nested deeper than 64 levels.");
}

// A completion that throws is its own failure: the network thread and the posts after it go on.
TEST_F(NetworkUtilTest, ACompletionThatThrowsEndsNeitherTheThreadNorTheProcess)
{
    // The completion throws on the network thread, so the line is logged there; the mutex guards
    // the captured lines against the test thread reading them.
    std::mutex systemLogMutex;
    std::vector<std::string> systemLog;
    vantrel::os::ScopedSystemLogWriter capture([&](vantrel::os::SystemLogPriority, std::string_view line) {
        std::lock_guard lock(systemLogMutex);
        systemLog.emplace_back(line);
    });
    LoopbackServer server(LoopbackServer::httpReply("201 Created", "application/json", R"({"objectId":"a1"})"));
    NetworkUtil::postObject(server.baseURL(), "McrEvent", "id", {{"event", "e"}},
                            [](ReplyRecord) { throw std::runtime_error("a completion's own fault"); });
    dispatcher.runUntilIdle();
    // The first exchange must be over before the second post, so that the second reply shows the
    // network thread still serves after the throw.
    ASSERT_TRUE(TransferEngine::shared().waitUntilIdle(20s));
    post(server.baseURL());
    EXPECT_EQ(json(onlyReply()), json({{"objectId", "a1"}}));

    std::lock_guard lock(systemLogMutex);
    // The exception's text must appear in exactly one logged line.
    EXPECT_EQ(std::count_if(systemLog.begin(), systemLog.end(),
                            [](const std::string& line) { return line.find("a completion's own fault") != line.npos; }),
              1)
        << "the failure is logged";
}

// Only 201 means the object was stored: every other success status is an
// error record naming its code, like any failure, when the body is no object.
TEST(NetworkUtilHandleReply, EverySuccessStatusOtherThanCreatedIsAnErrorWithItsCode)
{
    // body nullopt stands for an exchange that delivered no body. On 201 the error has no
    // exclamation mark and no errorCode, and on every other status it has both.
    const struct {
        long status;
        std::optional<std::string> body;
        json expected;
    } cases[] = {
        {200, std::nullopt, {{"errorCode", "200"}, {"error", "Data Parse Fail!"}}},
        {200, "[]", {{"errorCode", "200"}, {"error", "Data Parse Fail!"}}},
        {202, "[1]", {{"errorCode", "202"}, {"error", "Data Parse Fail!"}}},
        {204, std::nullopt, {{"errorCode", "204"}, {"error", "Data Parse Fail!"}}},
        {299, std::nullopt, {{"errorCode", "299"}, {"error", "Data Parse Fail!"}}},
        {201, std::nullopt, {{"error", "Data Parse Fail"}}},
        {201, "[]", {{"error", "Data Parse Fail"}}},
    };
    for (const auto& testCase : cases) {
        std::vector<ReplyRecord> replies;
        NetworkUtil::handleReply({.statusCode = testCase.status, .body = testCase.body},
                                 [&](ReplyRecord reply) { replies.push_back(std::move(reply)); });
        ASSERT_EQ(replies.size(), 1u) << testCase.status;
        EXPECT_EQ(json(replies.front()), testCase.expected) << testCase.status << " " << testCase.body.value_or("-");
    }

    // A body that is no JSON at all: the parser's message after the lead, and the code.
    for (const long status : {200L, 204L}) {
        // A 204 that carries bytes is still parsed: the status alone does not decide whether the
        // body is read.
        std::vector<ReplyRecord> replies;
        NetworkUtil::handleReply({.statusCode = status, .body = "<html>ok</html>"},
                                 [&](ReplyRecord reply) { replies.push_back(std::move(reply)); });
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies.front().at("errorCode"), std::to_string(status));
        EXPECT_EQ(errorText(replies.front()).rfind("Parse Error:[json.exception.parse_error", 0), 0u)
            << errorText(replies.front());
    }
}

// A transport error comes before status and body. An outcome with neither an error nor a status
// calls no completion.
TEST(NetworkUtilHandleReply, TransportErrorsWinAndNoResponseGivesNoReply)
{
    std::vector<ReplyRecord> replies;
    auto keep = [&](ReplyRecord reply) { replies.push_back(std::move(reply)); };

    // A good 201 with an object body still gives the transport error, after the Connect Error
    // lead.
    NetworkUtil::handleReply({.transportError = "Timeout was reached", .statusCode = 201, .body = "{}"}, keep);
    NetworkUtil::handleReply({.transportError = std::nullopt, .statusCode = std::nullopt, .body = "{}"}, keep);
    // No body at all on 500 gives errorCode and "Data Parse Fail!", like JSON that is not an
    // object.
    NetworkUtil::handleReply({.transportError = std::nullopt, .statusCode = 500, .body = std::nullopt}, keep);

    ASSERT_EQ(replies.size(), 2u) << "an exchange without a response calls nobody";
    EXPECT_EQ(json(replies[0]), json({{"error", "Connect Error! Connection Process Error: Timeout was reached"}}));
    EXPECT_EQ(json(replies[1]), json({{"errorCode", "500"}, {"error", "Data Parse Fail!"}}));
}

// Empty text, words, a host with no scheme, a space in the path and an unclosed bracket are each
// refused before any network work.
TEST_F(NetworkUtilTest, ATextThatFormsNoURLAnswersAtOnceAndSendsNothing)
{
    LoopbackServer server(LoopbackServer::httpReply("201 Created", "application/json", "{}"));
    const std::string port = std::to_string(server.port());
    for (const std::string& baseURL :
         {std::string(), std::string("not a url"), "127.0.0.1:" + port + "/parse",
          "http://127.0.0.1:" + port + "/pa rse", "http://[127.0.0.1:" + port + "/parse"}) {
        SCOPED_TRACE(baseURL);
        ReplyCatcher local;
        NetworkUtil::postObject(baseURL, "McrEvent", "id", {{"event", "e"}}, local.completion());
        dispatcher.runUntilIdle();
        const auto caught = local.caught(); // no waiting: the reply is already there
        ASSERT_EQ(caught.size(), 1u);
        EXPECT_EQ(json(caught.front().reply), json({{"error", "WRONG URL!"}}));
        EXPECT_EQ(caught.front().thread, std::this_thread::get_id()) << "given on the queue's thread";
    }
    // A short wait is enough because nothing was handed to the engine, and zero connections shows
    // none was opened.
    EXPECT_TRUE(TransferEngine::shared().waitUntilIdle(1s));
    EXPECT_EQ(server.connectionCount(), 0u);
}

TEST_F(NetworkUtilTest, ADeadPortGivesAConnectError)
{
    // Nothing listens on deadPort, so the exchange ends with a connect error rather than a status.
    post("http://127.0.0.1:" + std::to_string(LoopbackServer::deadPort()) + "/parse");
    const auto text = errorText(onlyReply());
    EXPECT_EQ(text.rfind("Connect Error! Connection Process Error: ", 0), 0u) << text;
    // libcurl's wording changes between versions ("Couldn't" became "Could not"): the code's own text.
    EXPECT_NE(text.find(curl_easy_strerror(CURLE_COULDNT_CONNECT)), std::string::npos) << text;
}

TEST_F(NetworkUtilTest, OnlyHttpAndHttpsAreSpoken)
{
    // A file URL passes the URL check, since the reply is not "WRONG URL!", and is refused by the
    // transport with the Connect Error lead.
    post("file:///etc/passwd#");
    const auto text = errorText(onlyReply());
    EXPECT_EQ(text.rfind("Connect Error! Connection Process Error: ", 0), 0u) << text;
}

// The cap is 1048576 bytes. One reply has no length and never ends, and the other announces
// 4194304 bytes before an endless body; both end as the same transport error naming the cap.
TEST_F(NetworkUtilTest, ABodyWithoutEndIsCutAtTheCap)
{
    LoopbackServer endless("HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[",
                           LoopbackServer::Mode::endlessBody);
    post(endless.baseURL());
    EXPECT_EQ(errorText(onlyReply()),
              "Connect Error! Connection Process Error: The reply is larger than 1048576 bytes.");

    LoopbackServer announced("HTTP/1.1 201 Created\r\nContent-Length: 4194304\r\nConnection: close\r\n\r\n[",
                             LoopbackServer::Mode::endlessBody);
    ReplyCatcher second;
    // Empty parameters still post. A separate catcher keeps this reply apart from the first one in
    // catcher.
    NetworkUtil::postObject(announced.baseURL(), "McrEvent", "id", {}, second.completion());
    dispatcher.runUntilIdle();
    auto caught = second.waitFor(1);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(errorText(caught.front().reply),
              "Connect Error! Connection Process Error: The reply is larger than 1048576 bytes.");
}

// The one test that waits on the real clock: the timeout belongs to the transport.
// A burst of posts to a server that accepts and never answers ends, all of them,
// at the timeout, on the one network thread.
TEST_F(NetworkUtilTest, AServerThatNeverAnswersEndsEveryPostAtTheTimeout)
{
    // neverAnswer reads each request and holds the connection open in silence, so only the
    // client's timeout ends each exchange.
    LoopbackServer silent("", LoopbackServer::Mode::neverAnswer);
    const auto threadsBefore = vantrel::os::threadCountOfThisProcess();
    const auto started = std::chrono::steady_clock::now();
    constexpr std::size_t posts = 200;
    for (std::size_t i = 0; i < posts; ++i) {
        post(silent.baseURL());
    }
    // Sampled right after the loop, while all 200 posts are still waiting, and compared with the
    // count taken before.
    const auto threadsDuring = vantrel::os::threadCountOfThisProcess();
    const auto caught = catcher.waitFor(posts, 30s);
    const auto elapsed = std::chrono::steady_clock::now() - started;

    ASSERT_EQ(caught.size(), posts);
    for (const auto& one : caught) {
        const auto text = errorText(one.reply);
        EXPECT_EQ(text.rfind("Connect Error! Connection Process Error: ", 0), 0u) << text;
        // Each reply must be exactly the timeout error, not a connect error or any other.
        EXPECT_EQ(text, std::string("Connect Error! Connection Process Error: ") +
                            curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
    }
    // All 200 must end between 4.5 s and 15 s after the first post, so posts waiting for a
    // connection cannot each wait a full timeout in turn.
    EXPECT_GE(elapsed, 4500ms) << "not before the timeout";
    EXPECT_LT(elapsed, 15s) << "posts waiting for a connection share the same deadline";
    EXPECT_LE(threadsDuring, threadsBefore + 2) << "one network thread (and the log writer), not one per post";
}

// Keys come out sorted, quotes, backslashes and controls are escaped, UTF-8 is kept, NUL bytes are
// dropped from keys and values, and each bad byte becomes U+FFFD, as "\xff\xc3" gives two;
// json::accept then checks each body parses.
TEST(RequestBody, EveryTextBecomesAValidJsonString)
{
    const struct {
        const char* what;
        EventParameters parameters;
        const char* body;
    } cases[] = {
        {"plain texts and an empty one", {{"b", "x"}, {"a", ""}}, R"({"a":"","b":"x"})"},
        {"quotes, backslashes and controls", {{"k", "\"q\" \\ \n\t"}}, R"({"k":"\"q\" \\ \n\t"})"},
        {"UTF-8 stays UTF-8", {{"language", "日本語"}}, "{\"language\":\"日本語\"}"},
        {"NUL characters are dropped", {{"userID", std::string("ab\0cd", 5)}}, R"({"userID":"abcd"})"},
        {"a NUL in a key too", {{std::string("e\0v", 3), "1"}}, R"({"ev":"1"})"},
        {"invalid UTF-8 is replaced", {{"eventInfo", "ok\xff\xc3"}}, "{\"eventInfo\":\"ok\xef\xbf\xbd\xef\xbf\xbd\"}"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const auto body = vantrel::reporting::jsonBody(testCase.parameters);
        EXPECT_EQ(body, testCase.body);
        EXPECT_TRUE(json::accept(body));
    }
}
