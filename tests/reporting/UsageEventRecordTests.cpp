#include "reporting/EventTime.h"
#include "reporting/UsageEventRecord.h"

#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono;
using vantrel::EventParameters;
using vantrel::UsageEventSources;
using vantrel::os::OperatingSystemVersion;
using vantrel::os::ScopedRoots;
using vantrel::testing::TemporaryFolder;

namespace {

sys_seconds at(int year, unsigned month, unsigned day, int hour, int minute, int second)
{
    return sys_days(year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day))) +
           hours(hour) + minutes(minute) + seconds(second);
}

std::string infoPlist(const std::string& entries)
{
    return "<plist><dict>" + entries + "</dict></plist>";
}

std::string shortVersion(const std::string& version)
{
    return infoPlist("<key>CFBundleShortVersionString</key><string>" + version + "</string>");
}

UsageEventSources fixedSources(const std::filesystem::path& applications)
{
    return {
        .now = [] { return system_clock::time_point(at(2025, 3, 14, 8, 5, 7)); },
        .localeName = [] { return std::string("en_US"); },
        .timeZoneIdentifier = [] { return std::string("Europe/Rome"); },
        .applicationsFolder = [applications] { return applications; },
        .userID = [] { return std::string("user-7"); },
        .hardwareModel = [] { return std::string("ThinkPad X1 Carbon Gen 11"); },
        .operatingSystemVersion =
            [] {
                return OperatingSystemVersion{14, 0, 0};
            },
        .currentLanguage = [] { return std::string("pt-PT"); },
    };
}

} // namespace

TEST(EventTime, FormatsWeekYearMonthDayAndAThreeDigitSecond)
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
        // Week years: US weeks start on Sunday and the week holding January 1st is week 1;
        // ISO weeks (Germany) start on Monday and need four days of the new year.
        {"US: Sunday Dec 29 is in 2025's first week", at(2024, 12, 29, 12, 0, 0), "en_US", "UTC",
         "2025-12-29 12:00:000"},
        {"ISO: Sunday Dec 29 is still 2024", at(2024, 12, 29, 12, 0, 0), "de_DE", "UTC", "2024-12-29 12:00:000"},
        {"ISO: Monday Dec 30 is 2025", at(2024, 12, 30, 12, 0, 0), "de_DE", "UTC", "2025-12-30 12:00:000"},
        {"ISO: Friday Jan 1 2021 belongs to 2020", at(2021, 1, 1, 12, 0, 0), "de_DE", "UTC", "2020-01-01 12:00:000"},
        {"the locale's calendar and digits apply", at(2025, 3, 14, 12, 0, 0), "fa_IR", "UTC", "۱۴۰۳-۱۲-۲۴ ۱۲:۰۰:۰۰۰"},
        {"an unknown zone is GMT", at(2025, 3, 14, 12, 0, 0), "en_US", "Nowhere/Atlantis", "2025-03-14 12:00:000"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(vantrel::formatEventTime(system_clock::time_point(testCase.when), testCase.locale, testCase.zone),
                  testCase.expected)
            << testCase.what;
    }
}

TEST(UsageEventRecord, HoldsTheFourteenMembersFromItsSources)
{
    TemporaryFolder applications;
    applications.write("Vantrel.app/Contents/Info.plist", shortVersion("9.4.1"));
    applications.write("Safari.app/Contents/Info.plist", shortVersion("17.2"));

    const auto record =
        vantrel::usageEventRecord("MenuAssistant:CleanRamResult", "true", "204800", fixedSources(applications.path()));

    const EventParameters expected = {
        {"event", "MenuAssistant:CleanRamResult"},
        {"eventInfo", "true"},
        {"eventInfo1", "204800"},
        {"eventTime", "2025-03-14 09:05:007"},
        {"name", "Vantrel"},
        {"version", "9.4.1"},
        {"userID", "user-7"},
        {"device", "ThinkPad X1 Carbon Gen 11"},
        {"os", "Mac OSX"},
        {"browserVersion", "17.2"},
        {"osVersion", "OSX 14.0.0"},
        {"userArea", "Europe/Rome"},
        {"OperationType", "MacOS"},
        {"language", "pt-PT"},
    };
    EXPECT_EQ(record, expected);
}

TEST(UsageEventRecord, EventsWithoutDetailAndFailedSourcesStillCarryEveryMember)
{
    TemporaryFolder empty;
    auto sources = fixedSources(empty.path() / "Applications");
    sources.userID = [] { return std::string(); };
    sources.hardwareModel = [] { return std::string(); };

    const auto record = vantrel::usageEventRecord("MenuAssistant:Open", "", "", sources);

    EXPECT_EQ(record.size(), 14u);
    EXPECT_EQ(record.at("eventInfo"), "");
    EXPECT_EQ(record.at("eventInfo1"), "");
    EXPECT_EQ(record.at("version"), "UnKnown");
    EXPECT_EQ(record.at("browserVersion"), "UnKnown");
    EXPECT_EQ(record.at("userID"), "");
    EXPECT_EQ(record.at("device"), "");
}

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
    for (const auto& testCase : cases) {
        TemporaryFolder applications;
        std::filesystem::create_directories(applications.path() / "Vantrel.app/Contents");
        if (!testCase.info.empty()) {
            applications.write("Vantrel.app/Contents/Info.plist", testCase.info);
        }
        EXPECT_EQ(vantrel::applicationShortVersion(applications.path(), "Vantrel"), testCase.expected) << testCase.what;
    }
}

TEST(UsageEventRecord, TheSystemVersionAlwaysHasThreeNumbers)
{
    const struct {
        const char* release;
        const char* expected;
    } cases[] = {
        {"6.1.0-18-amd64", "OSX 6.1.0"}, {"14.0", "OSX 14.0.0"}, {"5.15.153.1-microsoft-standard-WSL2", "OSX 5.15.153"},
        {"6.8.0-rc3", "OSX 6.8.0"},      {"7", "OSX 7.0.0"},     {"", "OSX 0.0.0"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(vantrel::osVersionText(vantrel::os::parseKernelRelease(testCase.release)), testCase.expected)
            << testCase.release;
    }
}

// The agent's own wiring, pointed at a fixture machine through the Linux layer's roots.
TEST(UsageEventRecord, TheAgentsSourcesAreTheMachinesAndTheSharedSettings)
{
    TemporaryFolder machine;
    machine.write("Applications/Vantrel.app/Contents/Info.plist", shortVersion("9.4.1"));
    machine.write("proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    machine.write("sys/class/dmi/id/product_name", "Precision 5570\n");
    machine.write("config/com.corvish.vantrel.UserDefaults.conf",
                  "[General]\ncom.corvish.vantrel.UserDefaults.UserIDKey=u-9\n");
    machine.write("bundle/Info.plist",
                  infoPlist("<key>Host Bundle Identifier</key><string>com.corvish.vantrel</string>"));
    ScopedRoots roots({.system = machine.path(),
                       .environment = {{"XDG_CONFIG_HOME", (machine.path() / "config").string()}, {"LANGUAGE", "de"}},
                       .mainBundle = machine.path() / "bundle"});

    const auto record = vantrel::usageEventRecord("MenuAssistant:Open", "", "", UsageEventSources::system());

    EXPECT_EQ(record.at("version"), "9.4.1");
    EXPECT_EQ(record.at("browserVersion"), "UnKnown");
    EXPECT_EQ(record.at("userID"), "u-9");
    EXPECT_EQ(record.at("device"), "Precision 5570");
    EXPECT_EQ(record.at("osVersion"), "OSX 6.1.0");
    EXPECT_EQ(record.at("language"), "de");
    EXPECT_EQ(record.at("userArea"), vantrel::currentTimeZoneIdentifier());
    EXPECT_EQ(record.at("eventTime").size(), std::string("2025-03-14 09:05:007").size());
}
