// Against the real event server (scripts/event-server, started by scripts/test).
// Without it, these tests are skipped.

#include "reporting/NetworkUtil.h"
#include "reporting/ReportUsageEvent.h"
#include "reporting/TransferEngine.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/ProcessThreads.h"
#include "oslinux/logging/SystemLog.h"
#include "oslinux/dispatch/VirtualDispatcher.h"
#include "reporting/ReplyCatcher.h"
#include "reporting/CurlHandles.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>

using namespace std::chrono_literals;
using vantrel::dispatch::ScopedDispatcher;
using vantrel::dispatch::VirtualDispatcher;
using vantrel::reporting::EventParameters;
using vantrel::reporting::EventServerSettings;
using vantrel::reporting::TransferEngine;
using vantrel::reporting::UsageEventSources;
using vantrel::testing::TemporaryFolder;
using json = nlohmann::json;

namespace {

// Where the test server is and the credentials to query it, filled only from the environment.
struct TestServer {
    std::string url;
    std::string applicationId;
    std::string masterKey;
};

// Yields nothing unless all three variables are set, and SetUp then skips the test rather than
// failing it.
std::optional<TestServer> testServer()
{
    auto url = vantrel::os::environmentValue("VANTREL_TEST_EVENT_SERVER_URL");
    auto applicationId = vantrel::os::environmentValue("VANTREL_TEST_EVENT_SERVER_APP_ID");
    auto masterKey = vantrel::os::environmentValue("VANTREL_TEST_EVENT_SERVER_MASTER_KEY");
    if (!url || !applicationId || !masterKey) {
        return std::nullopt;
    }
    return TestServer{*url, *applicationId, *masterKey};
}

// libcurl write callback: it appends each chunk to the std::string given as CURLOPT_WRITEDATA and
// returns the full byte count, because any other return makes libcurl abort the transfer.
std::size_t appendBytes(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// GET <url>/classes/McrEvent?<query> with the master key; the reply as JSON.
json queryEvents(const TestServer& server, const std::string& where, bool countOnly)
{
    vantrel::reporting::curl::EasyHandle easy(curl_easy_init());
    std::string whereText(where);
    char* escaped = curl_easy_escape(easy.get(), whereText.c_str(), static_cast<int>(whereText.size()));
    // The where clause is JSON, so it is percent-escaped first. With countOnly, count=1&limit=0
    // asks for the number of matches and no objects, which the thousand-report test reads as
    // "count".
    std::string url = server.url + "/classes/McrEvent?where=" + escaped + (countOnly ? "&count=1&limit=0" : "");
    curl_free(escaped);
    // The list's head goes into HeaderList and the master-key header is appended to that same
    // list. The reporting code itself is only given the application id, as settings() shows.
    vantrel::reporting::curl::HeaderList headers(
        curl_slist_append(nullptr, ("X-Parse-Application-Id: " + server.applicationId).c_str()));
    curl_slist_append(headers.get(), ("X-Parse-Master-Key: " + server.masterKey).c_str());
    std::string body;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &appendBytes);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, 20L);
    // A failed transfer gives JSON null, and a body that is not JSON gives a discarded value
    // because parse runs with exceptions off. Either way the callers' checks on "results" or
    // "count" do not pass.
    if (curl_easy_perform(easy.get()) != CURLE_OK) {
        return nullptr;
    }
    return json::parse(body, nullptr, false);
}

// Two draws from std::random_device behind a "t", used as eventInfo so that each test's query
// finds only the events it sent, even on a server that keeps earlier runs.
std::string uniqueToken()
{
    std::random_device device;
    return "t" + std::to_string(device()) + std::to_string(device());
}

// What the logging service writes to the system log, kept for the test to read.
class LogCapture {
public:
    // Every line the writer receives is stored under the mutex, because lines can arrive from the
    // network thread while the test is reading.
    LogCapture()
        : writer_([this](vantrel::os::SystemLogPriority, std::string_view line) {
              std::lock_guard lock(mutex_);
              lines_.emplace_back(line);
          })
    {
    }

    // Returns copies of the matching lines, in arrival order, so the caller can inspect them
    // without holding the lock.
    std::vector<std::string> linesContaining(const std::string& text)
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> found;
        std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
        return found;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    // Declared last so it is built after mutex_ and lines_ and destroyed before them, since its
    // callback uses both through this.
    vantrel::os::ScopedSystemLogWriter writer_;
};

class EventServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto found = testServer();
        if (!found) {
            GTEST_SKIP() << "No test event server: scripts/test starts one (scripts/event-server --print-env "
                            "sets VANTREL_TEST_EVENT_SERVER_URL, _APP_ID and _MASTER_KEY).";
        }
        server = *found;
        // An Info.plist with a version string goes under the temporary folder, which
        // mainApplicationPlaces points at.
        applications.write("vantrel/Info.plist",
                           "<plist><dict><key>CFBundleShortVersionString</key><string>9.4.1</string></dict></plist>");
        // Every source returns a fixed value, so the stored record can be compared with
        // usageEventRecord built from the same sources.
        sources = {
            .now =
                [] {
                    return std::chrono::system_clock::time_point(
                        std::chrono::sys_days(std::chrono::year(2025) / 3 / 14) + 8h + 5min + 7s);
                },
            .localeName = [] { return std::string("en_US"); },
            .timeZoneIdentifier = [] { return std::string("Europe/Rome"); },
            .mainApplicationPlaces = [this] { return std::vector{applications.path() / "vantrel"}; },
            .userID = [] { return std::string("user-7"); },
            .hardwareModel = [] { return std::string("Precision 5570"); },
            .osRelease =
                [] {
                    return std::optional(vantrel::os::OsRelease{"Debian GNU/Linux", "12"});
                },
            .kernelVersion =
                [] {
                    return vantrel::os::OperatingSystemVersion{6, 1, 0};
                },
            .currentLanguage = [] { return std::string("de"); },
        };
    }

    // Only the URL and the application id are passed; the master key stays with the test's own
    // queries.
    EventServerSettings settings() const { return {server.url, server.applicationId}; }

    // dispatcher must come before installed, so the scoped installation is built after it and torn
    // down first. Tests call runUntilIdle to run what reportUsageEvent queued.
    VirtualDispatcher dispatcher;
    ScopedDispatcher installed{dispatcher};
    TestServer server;
    TemporaryFolder applications;
    UsageEventSources sources;
    LogCapture log;
};

} // namespace

TEST_F(EventServerTest, AReportLandsAsAnObjectOfFourteenTexts)
{
    const std::string token = uniqueToken();
    vantrel::reporting::reportUsageEvent("MenuAssistant:CleanRamResult", token, "204800", sources, settings());
    // reportUsageEvent's work runs only when the dispatcher is pumped. After that the upload sits
    // in the TransferEngine, whose 20 s idle wait bounds the test.
    dispatcher.runUntilIdle();
    ASSERT_TRUE(TransferEngine::shared().waitUntilIdle(20s));

    const auto reply = queryEvents(server, json({{"eventInfo", token}}).dump(), false);
    ASSERT_TRUE(reply.contains("results")) << reply;
    ASSERT_EQ(reply["results"].size(), 1u) << reply;
    auto stored = reply["results"][0];
    // objectId, createdAt and updatedAt are added by the server and must be present. Dropping them
    // leaves exactly the fields the reporting code sent.
    for (const char* serverOwn : {"objectId", "createdAt", "updatedAt"}) {
        EXPECT_TRUE(stored.contains(serverOwn));
        stored.erase(serverOwn);
    }
    EXPECT_EQ(stored,
              json(vantrel::reporting::usageEventRecord("MenuAssistant:CleanRamResult", token, "204800", sources)));
    // Every stored value must be a string, whatever it stood for in the sources.
    for (const auto& [key, value] : stored.items()) {
        EXPECT_TRUE(value.is_string()) << key;
    }

    // The reply, the server's new object, is logged once on the network thread.
    const auto lines = log.linesContaining("\"objectId\"");
    // Exactly one log line holds the reply, and it must carry both the network thread tag and the
    // info level.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("[vantrel-network]"), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("[info]"), std::string::npos) << lines.front();
}

TEST_F(EventServerTest, TextsWithNulAndInvalidUtf8StillLand)
{
    const std::string token = uniqueToken();
    // The length argument keeps the embedded NUL, so the five bytes are u, NUL, -, 1 and 0xff.
    sources.userID = [] { return std::string("u\0-1\xff", 5); };
    vantrel::reporting::reportUsageEvent("MenuAssistant:CleanJunkFilesResult", token, std::string("a\0b\xc3", 4),
                                         sources, settings());
    dispatcher.runUntilIdle();
    ASSERT_TRUE(TransferEngine::shared().waitUntilIdle(20s));

    const auto reply = queryEvents(server, json({{"eventInfo", token}}).dump(), false);
    ASSERT_EQ(reply["results"].size(), 1u) << reply;
    // The server is expected to hold the texts with the NUL removed and the invalid trailing byte
    // replaced. For example, a, NUL, b, 0xc3 becomes ab followed by the three-byte sequence in the
    // literal.
    EXPECT_EQ(reply["results"][0]["eventInfo1"], "ab\xef\xbf\xbd");
    EXPECT_EQ(reply["results"][0]["userID"], "u-1\xef\xbf\xbd");
}

TEST_F(EventServerTest, AWrongApplicationIdGivesTheServersErrorLoggedOnce)
{
    vantrel::testing::ReplyCatcher catcher;
    // Two requests carry the wrong id: a direct postObject whose reply the catcher records, and a
    // report through reportUsageEvent. The catcher must see the server's error object, and that
    // error text must appear in the log once, not twice.
    vantrel::reporting::NetworkUtil::postObject(server.url, "McrEvent", "NotTheApplicationId0000000000000000000000",
                                                {{"event", "MenuAssistant:Open"}}, catcher.completion());
    vantrel::reporting::reportUsageEvent("MenuAssistant:Open", "", "", sources,
                                         {server.url, "NotTheApplicationId0000000000000000000000"});
    dispatcher.runUntilIdle();
    ASSERT_TRUE(TransferEngine::shared().waitUntilIdle(20s));

    const auto caught = catcher.caught();
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(json(caught.front().reply), json({{"error", "unauthorized"}}));
    EXPECT_EQ(log.linesContaining(R"({"error":"unauthorized"})").size(), 1u);
    EXPECT_TRUE(log.linesContaining("NotTheApplicationId").empty()) << "the application id is never logged";
}

TEST_F(EventServerTest, AThousandReportsAtOnceAllLandOnOneNetworkThread)
{
    constexpr std::size_t reports = 1000;
    const std::string token = uniqueToken();
    const auto threadsBefore = vantrel::os::threadCountOfThisProcess();
    for (std::size_t i = 0; i < reports; ++i) {
        vantrel::reporting::reportUsageEvent("MenuAssistant:Open", token, std::to_string(i), sources, settings());
    }
    dispatcher.runUntilIdle();
    // The thread count is sampled before the burst, after the dispatcher runs and after each 50 ms
    // idle wait. With up to 600 waits (30 s), a burst of per-report threads would show in
    // mostThreads.
    std::size_t mostThreads = vantrel::os::threadCountOfThisProcess();
    bool idle = false;
    for (int slice = 0; slice < 600 && !idle; ++slice) {
        idle = TransferEngine::shared().waitUntilIdle(50ms);
        mostThreads = std::max(mostThreads, vantrel::os::threadCountOfThisProcess());
    }
    ASSERT_TRUE(idle);

    const auto counted = queryEvents(server, json({{"eventInfo", token}}).dump(), true);
    // The count query returns how many objects carry this run's token, and that must equal the
    // number of reports sent.
    EXPECT_EQ(counted.value("count", -1), static_cast<int>(reports)) << counted;
    // ThreadSanitizer starts a thread of its own beside the first thread a program makes.
#ifdef __SANITIZE_THREAD__
    constexpr std::size_t sanitizerThreads = 1;
#else
    constexpr std::size_t sanitizerThreads = 0;
#endif
    // Above the count taken before the burst, two threads are allowed, plus the sanitizer's own
    // thread under ThreadSanitizer.
    EXPECT_LE(mostThreads, threadsBefore + 2 + sanitizerThreads)
        << "the network thread and the log writer, nothing per report";

    // Each reply must be logged once, and every one of those lines must carry the network thread
    // tag.
    const auto replies = log.linesContaining("logInfo(_:)");
    EXPECT_EQ(replies.size(), reports);
    EXPECT_EQ(log.linesContaining("[vantrel-network]").size(), reports) << "no reply is handled on the main thread";
    const auto errors = log.linesContaining("\"error\"");
    // errors.front() sits in the failure message, which gtest evaluates only when the expectation
    // fails, so only when errors is non-empty.
    EXPECT_TRUE(errors.empty()) << errors.size() << " error replies, the first: " << errors.front();
}
