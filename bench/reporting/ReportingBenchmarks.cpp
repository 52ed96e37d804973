// Usage reporting's costs:
//  - what one reportUsageEvent costs its caller (the time and the texts taken and
//    handed over; the record is built on a worker), as the median, the 99th
//    percentile and the worst of 1000 calls; what building the record from the
//    agent's own sources costs the worker; and what the event time alone costs;
//  - how many events per second reach the local event server when 1000 are queued
//    at once, beside curl posting the same 1000 bodies in its parallel mode.
// The last two need the event server (scripts/event-server --print-env gives the
// VANTREL_TEST_EVENT_SERVER_* variables) and are left out without it. The program
// exits 1 when a benchmark stopped with an error (a post the server did not create).

#include "app/agent/UsageEventWiring.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/dispatch/QtDispatcher.h"
#include "oslinux/logging/SystemLog.h"
#include "reporting/EventTime.h"
#include "reporting/NetworkUtil.h"
#include "reporting/ReportUsageEvent.h"
#include "reporting/RequestBody.h"
#include "reporting/TransferEngine.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kReports = 1000;

// The product's dispatcher on a Qt application, and a private log folder with a
// silent system log, for the whole run.
struct Environment {
    Environment()
        : application(argc, argv), roots({.environment = {{"XDG_DATA_HOME", folder().string()}}}),
          installed(dispatcher), quiet([](vantrel::os::SystemLogPriority, std::string_view) {})
    {
    }
    ~Environment()
    {
        std::error_code error;
        std::filesystem::remove_all(folder(), error);
    }
    static std::filesystem::path folder()
    {
        static const std::filesystem::path path = [] {
            std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr) {
                std::abort();
            }
            return std::filesystem::path(pattern);
        }();
        return path;
    }

    int argc = 1;
    char name[20] = "reporting_benchmark";
    char* argv[2] = {name, nullptr};
    QCoreApplication application;
    vantrel::os::ScopedRoots roots;
    vantrel::dispatch::QtDispatcher dispatcher;
    vantrel::dispatch::ScopedDispatcher installed;
    vantrel::os::ScopedSystemLogWriter quiet;
};

Environment& environment()
{
    static Environment instance;
    return instance;
}

struct EventServer {
    std::string url;
    std::string applicationId;
};

std::optional<EventServer> eventServer()
{
    const char* url = std::getenv("VANTREL_TEST_EVENT_SERVER_URL");
    const char* applicationId = std::getenv("VANTREL_TEST_EVENT_SERVER_APP_ID");
    if (url == nullptr || applicationId == nullptr) {
        return std::nullopt;
    }
    return EventServer{url, applicationId};
}

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// The caller's side of 1000 reports to a port where nothing listens: each call
// timed alone, with the agent's own sources (read afresh for every record, on the workers).
void reportUsageEventCallerCost(benchmark::State& state)
{
    environment();
    const vantrel::reporting::EventServerSettings deadServer{"http://127.0.0.1:9/parse", "benchmark"};
    const vantrel::reporting::UsageEventReporter reporter(vantrel::agentUsageEventSources(), deadServer);
    std::vector<double> calls;
    for (auto _ : state) {
        calls.clear();
        for (int i = 0; i < kReports; ++i) {
            const auto start = Clock::now();
            reporter.reportUsageEvent("MenuAssistant:Open", "", "");
            calls.push_back(microseconds(Clock::now() - start));
        }
        state.PauseTiming();
        environment().dispatcher.waitForGlobalWork();
        vantrel::reporting::TransferEngine::shared().waitUntilIdle(30s);
        state.ResumeTiming();
    }
    std::sort(calls.begin(), calls.end());
    state.counters["median_us"] = calls[calls.size() / 2];
    state.counters["p99_us"] = calls[calls.size() * 99 / 100];
    state.counters["worst_us"] = calls.back();
}
BENCHMARK(reportUsageEventCallerCost)->Iterations(1)->Unit(benchmark::kMillisecond);

// The record alone, from the agent's own sources (bundles, settings files, firmware, ICU).
void usageEventRecordFromAgentSources(benchmark::State& state)
{
    environment();
    const auto sources = vantrel::agentUsageEventSources();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vantrel::reporting::usageEventRecord("MenuAssistant:Open", "", "", sources));
    }
}
BENCHMARK(usageEventRecordFromAgentSources)->Unit(benchmark::kMicrosecond);

// One new date formatter per report, as the record asks.
void formatEventTimeWithNewFormatter(benchmark::State& state)
{
    const auto locale = vantrel::reporting::currentLocaleName();
    const auto zone = vantrel::reporting::currentTimeZoneIdentifier();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vantrel::reporting::formatEventTime(std::chrono::system_clock::now(), locale, zone));
    }
}
BENCHMARK(formatEventTimeWithNewFormatter)->Unit(benchmark::kMicrosecond);

vantrel::reporting::EventParameters benchmarkRecord(int index)
{
    return {{"event", "MenuAssistant:Open"},
            {"eventInfo", "benchmark"},
            {"eventInfo1", std::to_string(index)},
            {"eventTime", "2026-12-16 10:00:000"},
            {"name", "Vantrel"},
            {"version", "9.4.1"},
            {"userID", "u-1"},
            {"device", "Precision 5570"},
            {"os", "Debian GNU/Linux"},
            {"browserVersion", "UnKnown"},
            {"osVersion", "Debian GNU/Linux 12"},
            {"userArea", "Europe/Rome"},
            {"OperationType", "Linux"},
            {"language", "de"}};
}

// 1000 posts queued at once; the time until the last reply is in. The rate
// counts only the events the server created: any post it did not create (a
// refused connection, an error reply, a post still out after a minute) stops
// the benchmark with an error, so no rate is shown for a failed run.
void postToEventServer(benchmark::State& state, const EventServer& server)
{
    environment();
    std::atomic<int> created{0};
    std::int64_t createdInAll = 0;
    for (auto _ : state) {
        created = 0;
        for (int i = 0; i < kReports; ++i) {
            vantrel::reporting::NetworkUtil::postObject(server.url, "McrEvent", server.applicationId,
                                                        benchmarkRecord(i),
                                                        [&created](vantrel::reporting::ReplyRecord reply) {
                                                            if (reply.contains("objectId")) {
                                                                ++created;
                                                            }
                                                        });
        }
        environment().dispatcher.waitForGlobalWork();
        const bool allFinished = vantrel::reporting::TransferEngine::shared().waitUntilIdle(60s);
        if (!allFinished || created.load() != kReports) {
            const std::string message = std::to_string(created.load()) + " of " + std::to_string(kReports) +
                                        " events created" + (allFinished ? "" : ", posts still out after 60 s");
            state.SkipWithError(message.c_str());
            break;
        }
        createdInAll += created.load();
    }
    state.counters["events_per_s"] = benchmark::Counter(static_cast<double>(createdInAll), benchmark::Counter::kIsRate);
    state.counters["created"] = static_cast<double>(createdInAll);
}

// The anchor: curl's parallel mode posting the same 1000 bodies, 50 at a time.
void curlParallelAnchor(benchmark::State& state, const EventServer& server)
{
    environment();
    const auto config = Environment::folder() / "curl-posts.conf";
    {
        std::ofstream file(config);
        for (int i = 0; i < kReports; ++i) {
            const auto body = Environment::folder() / ("body-" + std::to_string(i) + ".json");
            std::ofstream(body) << vantrel::reporting::jsonBody(benchmarkRecord(i));
            if (i > 0) {
                file << "next\n"; // each post has its own headers and body
            }
            file << "url = \"" << server.url << "/classes/McrEvent\"\n"
                 << "header = \"X-Parse-Application-Id: " << server.applicationId << "\"\n"
                 << "header = \"Content-Type: application/json\"\n"
                 << "header = \"Accept-encoding: gzip\"\n"
                 << "data-binary = \"@" << body.string() << "\"\n"
                 << "output = \"/dev/null\"\n";
        }
    }
    const std::string command =
        "curl --silent --no-progress-meter --fail --parallel --parallel-max 50 --config '" + config.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    state.counters["events_per_s"] = benchmark::Counter(
        static_cast<double>(kReports) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The two that post are registered only beside an event server; without one they
// are left out (and say so) rather than run into a failure.
[[maybe_unused]] const bool postingBenchmarksRegistered = [] {
    const auto server = eventServer();
    if (!server) {
        std::fputs("reporting_benchmarks: no event server (VANTREL_TEST_EVENT_SERVER_URL set by "
                   "scripts/event-server --print-env): postToEventServer and curlParallelAnchor are left out\n",
                   stderr);
        return false;
    }
    benchmark::RegisterBenchmark("postToEventServer", postToEventServer, *server)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("curlParallelAnchor", curlParallelAnchor, *server)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
