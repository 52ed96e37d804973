/*
 * Tests how a usage event record is built. formatEventTime writes an instant in a locale and time
 * zone, bundleShortVersion and installedApplicationVersion read an Info.plist's short version, and
 * operatingSystemTexts names the system. usageEventRecord joins these with the caller's texts into
 * fourteen members. Each system reading comes through a UsageEventSources function, which
 * fixedSources fills with constants so every result is exact. The last test holds dispatched work
 * in HeldWork to show the caller reads only the clock and the queued work builds and posts the
 * record.
 */
#include "reporting/EventTime.h"
#include "reporting/ReportUsageEvent.h"
#include "reporting/TransferEngine.h"
#include "reporting/UsageEventRecord.h"

#include "oslinux/dispatch/Dispatch.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/logging/SystemLog.h"
#include "reporting/LoopbackServer.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

using namespace std::chrono;
using vantrel::os::OperatingSystemVersion;
using vantrel::os::OsRelease;
using vantrel::os::ScopedRoots;
using vantrel::reporting::EventParameters;
using vantrel::reporting::UsageEventSources;
using vantrel::testing::LoopbackServer;
using vantrel::testing::TemporaryFolder;

namespace {

// A UTC instant to the second: whole days up to the calendar date, plus the time of day.
sys_seconds at(int year, unsigned month, unsigned day, int hour, int minute, int second)
{
    return sys_days(year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day))) +
           hours(hour) + minutes(minute) + seconds(second);
}

// Entries are pasted in as they are, so a test can also write a malformed file.
std::string infoPlist(const std::string& entries)
{
    return "<plist><dict>" + entries + "</dict></plist>";
}

std::string shortVersion(const std::string& version)
{
    return infoPlist("<key>CFBundleShortVersionString</key><string>" + version + "</string>");
}

// Constant sources, so a record built from them is fixed. The clock reads 08:05:07 UTC, which
// Europe/Rome formats as "09:05:007".
UsageEventSources fixedSources(const std::filesystem::path& applications)
{
    return {
        .now = [] { return system_clock::time_point(at(2025, 3, 14, 8, 5, 7)); },
        .localeName = [] { return std::string("en_US"); },
        .timeZoneIdentifier = [] { return std::string("Europe/Rome"); },
        .mainApplicationPlaces = [applications] { return std::vector{applications / "vantrel"}; },
        .userID = [] { return std::string("user-7"); },
        .hardwareModel = [] { return std::string("ThinkPad X1 Carbon Gen 11"); },
        .osRelease = [] { return std::optional(OsRelease{.name = "Debian GNU/Linux", .versionId = "12"}); },
        .kernelVersion =
            [] {
                // The kernel's numbers do not show in the record while osRelease gives a release.
                return OperatingSystemVersion{6, 1, 0};
            },
        .currentLanguage = [] { return std::string("pt-PT"); },
    };
}

} // namespace

// Seconds get three digits, so 7 becomes "007" and 59 becomes "059". The zone moves both hour and
// date, a locale may change calendar and digits, and an unknown zone gives GMT.
TEST(EventTime, FormatsYearMonthDayAndAThreeDigitSecond)
{
    const struct {
        const char* what;
        sys_seconds when;
        const char* locale;
        const char* zone;
        const char* expected;
    } cases[] = {
        {"9:05:07 local time", at(2025, 3, 14, 8, 5, 7), "en_US", "Europe/Rome", "2025-03-14 09:05:007"},
        {"midnight and 59 seconds", at(2025, 6, 1, 22, 0, 59), "en_US", "Europe/Rome", "2025-06-02 00:00:059"},
        {"the zone moves the date", at(2025, 6, 30, 23, 30, 0), "en_US", "Asia/Tokyo", "2025-07-01 08:30:000"},
        {"the locale's calendar and digits apply", at(2025, 3, 14, 12, 0, 0), "fa_IR", "UTC", "۱۴۰۳-۱۲-۲۴ ۱۲:۰۰:۰۰۰"},
        {"an unknown zone is GMT", at(2025, 3, 14, 12, 0, 0), "en_US", "Nowhere/Atlantis", "2025-03-14 12:00:000"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(vantrel::reporting::formatEventTime(system_clock::time_point(testCase.when), testCase.locale,
                                                      testCase.zone),
                  testCase.expected)
            << testCase.what;
    }
}

// Around New Year a locale's weeks straddle two years: US weeks start on Sunday
// and the week holding January 1st belongs to the new year; ISO weeks (Germany)
// start on Monday and belong to the year holding their Thursday. The event's
// date is the calendar's all the same.
TEST(EventTime, TheYearIsTheCalendarYearInTheWeeksAroundNewYear)
{
    const struct {
        const char* what;
        sys_seconds when;
        const char* locale;
        const char* zone;
        const char* expected;
    } cases[] = {
        {"US: Monday Dec 28 2026, in 2027's first week", at(2026, 12, 28, 12, 0, 0), "en_US", "UTC",
         "2026-12-28 12:00:000"},
        {"US: Sunday Dec 29 2024, in 2025's first week", at(2024, 12, 29, 12, 0, 0), "en_US", "UTC",
         "2024-12-29 12:00:000"},
        {"US: New Year's Eve in New York, already 2021 in UTC", at(2021, 1, 1, 3, 30, 0), "en_US", "America/New_York",
         "2020-12-31 22:30:000"},
        {"ISO: Friday Jan 1 2021, in 2020's last week", at(2021, 1, 1, 12, 0, 0), "de_DE", "UTC",
         "2021-01-01 12:00:000"},
        {"ISO: Monday Dec 30 2024, in 2025's first week", at(2024, 12, 30, 12, 0, 0), "de_DE", "UTC",
         "2024-12-30 12:00:000"},
        {"ISO: the zone carries Dec 31 2026 into Friday Jan 1 2027", at(2026, 12, 31, 23, 0, 1), "de_DE",
         "Europe/Berlin", "2027-01-01 00:00:001"},
    };
    // For example, 03:30 UTC in America/New_York, five hours behind, is 22:30 on the previous day,
    // and the date follows it back.
    for (const auto& testCase : cases) {
        EXPECT_EQ(vantrel::reporting::formatEventTime(system_clock::time_point(testCase.when), testCase.locale,
                                                      testCase.zone),
                  testCase.expected)
            << testCase.what;
    }
}

// The caller's three texts, the time from now, a constant name, the version from the first place's
// Info.plist, the source values and the system texts.
TEST(UsageEventRecord, HoldsTheFourteenMembersFromItsSources)
{
    TemporaryFolder applications;
    // Under vantrel/ because fixedSources puts the main application at the folder's vantrel entry.
    applications.write("vantrel/Info.plist", shortVersion("9.4.1"));

    const auto record = vantrel::reporting::usageEventRecord("MenuAssistant:CleanRamResult", "true", "204800",
                                                             fixedSources(applications.path()));

    const EventParameters expected = {
        {"event", "MenuAssistant:CleanRamResult"},
        {"eventInfo", "true"},
        {"eventInfo1", "204800"},
        {"eventTime", "2025-03-14 09:05:007"},
        {"name", "Vantrel"},
        {"version", "9.4.1"},
        {"userID", "user-7"},
        {"device", "ThinkPad X1 Carbon Gen 11"},
        {"os", "Debian GNU/Linux"},
        {"browserVersion", "UnKnown"}, // Linux has no system browser bundle to read
        {"osVersion", "Debian GNU/Linux 12"},
        {"userArea", "Europe/Rome"},
        {"OperationType", "Linux"},
        {"language", "pt-PT"},
    };
    EXPECT_EQ(record, expected);
}

// Empty detail texts, empty sources and a missing Info.plist still leave all fourteen keys,
// holding empty texts or "UnKnown".
TEST(UsageEventRecord, EventsWithoutDetailAndFailedSourcesStillCarryEveryMember)
{
    TemporaryFolder empty;
    // The Applications folder is never created, so no Info.plist is found and version falls back
    // to "UnKnown".
    auto sources = fixedSources(empty.path() / "Applications");
    sources.userID = [] { return std::string(); };
    sources.hardwareModel = [] { return std::string(); };

    const auto record = vantrel::reporting::usageEventRecord("MenuAssistant:Open", "", "", sources);

    EXPECT_EQ(record.size(), 14u);
    EXPECT_EQ(record.at("eventInfo"), "");
    EXPECT_EQ(record.at("eventInfo1"), "");
    EXPECT_EQ(record.at("version"), "UnKnown");
    EXPECT_EQ(record.at("browserVersion"), "UnKnown");
    EXPECT_EQ(record.at("userID"), "");
    EXPECT_EQ(record.at("device"), "");
}

// Only a string under CFBundleShortVersionString counts. A missing file, missing key, other value
// type or broken file gives "UnKnown".
TEST(UsageEventRecord, ABundleVersionIsATextUnderTheShortVersionKeyOrUnKnown)
{
    const struct {
        const char* what;
        std::string info; // empty: no Info.plist
        const char* expected;
    } cases[] = {
        {"a version", shortVersion("6.0"), "6.0"},
        {"no bundle information", "", "UnKnown"},
        {"an empty dictionary", infoPlist(""), "UnKnown"},
        {"no short version", infoPlist("<key>CFBundleVersion</key><string>612</string>"), "UnKnown"},
        {"a number, not a text", infoPlist("<key>CFBundleShortVersionString</key><real>6.0</real>"), "UnKnown"},
        {"a malformed file", "<plist><dict><key>CFBundleShortVersionString</key><string>6", "UnKnown"},
    };
    // A fresh folder per case, so no Info.plist is left over from the case before.
    for (const auto& testCase : cases) {
        TemporaryFolder bundle;
        if (!testCase.info.empty()) {
            bundle.write("Info.plist", testCase.info);
        }
        EXPECT_EQ(vantrel::reporting::bundleShortVersion(bundle.path()), testCase.expected) << testCase.what;
    }
}

TEST(UsageEventRecord, TheFirstPlaceHoldingTheMainApplicationsInformationGivesItsVersion)
{
    TemporaryFolder places;
    places.write("opt/vantrel/Info.plist", shortVersion("9.4.1"));
    places.write("share/vantrel/Info.plist", shortVersion("9.5.0"));
    // This file makes home/vantrel exist as a folder, but it holds no Info.plist.
    places.write("home/vantrel/Resources/readme", "a bundle folder without information");
    const auto home = places.path() / "home/vantrel";
    const auto share = places.path() / "share/vantrel";
    const auto opt = places.path() / "opt/vantrel";

    // Places are tried in the order given and the first with an Info.plist wins. home is passed
    // over, so share gives 9.5.0, or opt gives 9.4.1 when listed first.
    EXPECT_EQ(vantrel::reporting::installedApplicationVersion({home, share, opt}), "9.5.0");
    EXPECT_EQ(vantrel::reporting::installedApplicationVersion({home, opt, share}), "9.4.1");
    EXPECT_EQ(vantrel::reporting::installedApplicationVersion({home}), "UnKnown");
    EXPECT_EQ(vantrel::reporting::installedApplicationVersion({}), "UnKnown");
}

TEST(UsageEventRecord, TheSystemIsTheDistributionAndTheKernelOnlyWithoutOsRelease)
{
    const struct {
        std::optional<OsRelease> release;
        const char* kernelRelease;
        const char* os;
        const char* osVersion;
    } cases[] = {
        {OsRelease{.name = "Debian GNU/Linux", .versionId = "12"}, "6.1.0-18-amd64", "Debian GNU/Linux",
         "Debian GNU/Linux 12"},
        {OsRelease{.name = "Ubuntu", .versionId = "24.04"}, "6.8.0-31-generic", "Ubuntu", "Ubuntu 24.04"},
        {OsRelease{.name = "Arch Linux", .versionId = ""}, "6.9.1-arch1-1", "Arch Linux", "Arch Linux"},
        // Without os-release, the kernel's three numbers, all always written.
        {std::nullopt, "6.1.0-18-amd64", "Linux", "Linux 6.1.0"},
        {std::nullopt, "14.0", "Linux", "Linux 14.0.0"},
        {std::nullopt, "5.15.153.1-microsoft-standard-WSL2", "Linux", "Linux 5.15.153"},
        {std::nullopt, "6.8.0-rc3", "Linux", "Linux 6.8.0"},
        {std::nullopt, "7", "Linux", "Linux 7.0.0"},
        {std::nullopt, "", "Linux", "Linux 0.0.0"},
    };
    for (const auto& testCase : cases) {
        // The kernel text becomes three numbers, with missing ones as zero: "14.0" gives 14.0.0
        // and "" gives 0.0.0. A fourth number and any suffix after a dash are dropped.
        const auto texts = vantrel::reporting::operatingSystemTexts(
            testCase.release, vantrel::os::parseKernelRelease(testCase.kernelRelease));
        EXPECT_EQ(texts.os, testCase.os) << testCase.kernelRelease;
        EXPECT_EQ(texts.osVersion, testCase.osVersion) << testCase.kernelRelease;
    }
}

namespace {

// Holds every queued block until the test runs it, so the test sees what the
// caller did before any worker ran.
class HeldWork final : public vantrel::dispatch::Dispatcher {
public:
    // Makes no timer; only queued blocks are held.
    std::shared_ptr<vantrel::dispatch::Timer> scheduledTimer(double, bool, vantrel::dispatch::TimerBlock) override
    {
        return nullptr;
    }
    // Main, delayed and global blocks all go to one queue in arrival order, and the delay is
    // ignored.
    void asyncMain(vantrel::dispatch::Block block) override { held_.push_back(std::move(block)); }
    void asyncAfterMain(double, vantrel::dispatch::Block block) override { held_.push_back(std::move(block)); }
    void asyncGlobal(vantrel::dispatch::Block block) override { held_.push_back(std::move(block)); }
    // Code that asks for the main thread always finds it is on it.
    bool isMainThread() const override { return true; }

    // Each block is taken off the queue before it runs, and the loop checks again afterwards, so
    // blocks it queues also run, in order.
    void runHeld()
    {
        while (!held_.empty()) {
            auto block = std::move(held_.front());
            held_.pop_front();
            block();
        }
    }

private:
    std::deque<vantrel::dispatch::Block> held_;
};

} // namespace

TEST(UsageEventReporter, TheCallerTakesOnlyTheTimeAndAWorkerBuildsAndPostsTheRecord)
{
    TemporaryFolder folder;
    folder.write("vantrel/Info.plist", shortVersion("9.4.1"));
    // XDG_DATA_HOME points into the temporary folder for the scope of roots.
    ScopedRoots roots({.environment = {{"XDG_DATA_HOME", (folder.path() / "data").string()}}});
    // A writer that drops every line keeps the run quiet.
    vantrel::os::ScopedSystemLogWriter quiet([](vantrel::os::SystemLogPriority, std::string_view) {});
    HeldWork work;
    vantrel::dispatch::ScopedDispatcher installed(work);
    LoopbackServer server(LoopbackServer::httpReply("HTTP/1.1 201 Created", "application/json", R"({"objectId":"o"})"));

    // Every source notes that it was asked; the clock moves an hour per reading.
    std::vector<std::string> asked;
    auto sources = fixedSources(folder.path());
    // Wraps a source so each call records the given name, then returns the source's own value.
    const auto noting = [&asked](const char* name, auto source) {
        return [&asked, name, source] {
            asked.emplace_back(name);
            return source();
        };
    };
    // Shared by every copy of the clock, so each reading adds an hour: 08:05:07 UTC first,
    // 09:05:07 next. A second reading would show a later hour in eventTime.
    auto readings = std::make_shared<int>(0);
    sources.now = [&asked, readings] {
        asked.emplace_back("now");
        return system_clock::time_point(at(2025, 3, 14, 8 + (*readings)++, 5, 7));
    };
    sources.userID = noting("userID", sources.userID);
    sources.hardwareModel = noting("hardwareModel", sources.hardwareModel);
    sources.currentLanguage = noting("currentLanguage", sources.currentLanguage);
    sources.mainApplicationPlaces = noting("mainApplicationPlaces", sources.mainApplicationPlaces);
    sources.osRelease = noting("osRelease", sources.osRelease);

    const vantrel::reporting::UsageEventReporter reporter(sources, {server.baseURL(), "appIdForTests0123456789"});
    reporter.reportUsageEvent("MenuAssistant:CleanRamResult", "true", "204800");
    EXPECT_EQ(asked, std::vector<std::string>{"now"}) << "the caller reads nothing but the clock";

    // Six names: now, plus each of the five wrapped sources. All five values appear in the record,
    // so each source was read exactly once and now only once.
    work.runHeld();
    EXPECT_EQ(asked.size(), 6u);
    // The post runs on the network thread, so the server may hold no request until the engine is
    // idle.
    ASSERT_TRUE(vantrel::reporting::TransferEngine::shared().waitUntilIdle(20s));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto posted = nlohmann::json::parse(vantrel::testing::bodyOf(requests.front()));
    const EventParameters expected = {
        {"event", "MenuAssistant:CleanRamResult"},
        {"eventInfo", "true"},
        {"eventInfo1", "204800"},
        {"eventTime", "2025-03-14 09:05:007"}, // the time of the call, not of the build
        {"name", "Vantrel"},
        {"version", "9.4.1"},
        {"userID", "user-7"},
        {"device", "ThinkPad X1 Carbon Gen 11"},
        {"os", "Debian GNU/Linux"},
        {"browserVersion", "UnKnown"},
        {"osVersion", "Debian GNU/Linux 12"},
        {"userArea", "Europe/Rome"},
        {"OperationType", "Linux"},
        {"language", "pt-PT"},
    };
    // eventTime is the first reading, taken on the caller's thread: 08:05:07 UTC in Europe/Rome.
    EXPECT_EQ(posted, nlohmann::json(expected));
}
