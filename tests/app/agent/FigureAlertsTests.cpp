// Alerts that speak once: a figure past its line for a minute is told once,
// and again only after it has come back well inside.

#include "app/agent/FigureAlerts.h"

#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

// The kinds told at each reading, one reading every 2 s after the series before.
std::vector<std::vector<AlertKind>> judgeSeries(FigureAlerts& alerts, const std::vector<AlertReadings>& series,
                                                double& now)
{
    std::vector<std::vector<AlertKind>> told;
    for (const auto& readings : series) {
        std::vector<AlertKind> kinds;
        for (const auto& alert : alerts.judge(readings, now)) {
            kinds.push_back(alert.kind);
        }
        told.push_back(kinds);
        now += 2.0;
    }
    return told;
}

std::vector<AlertReadings> repeated(const AlertReadings& readings, int count)
{
    return std::vector<AlertReadings>(static_cast<std::size_t>(count), readings);
}

std::size_t toldCount(const std::vector<std::vector<AlertKind>>& told)
{
    std::size_t count = 0;
    for (const auto& kinds : told) {
        count += kinds.size();
    }
    return count;
}

TEST(FigureAlerts, SpeaksOnceAfterAMinutePastTheLineAndAgainOnlyAfterComingBack)
{
    double now = 0.0;
    FigureAlerts alerts;
    AlertReadings hot;
    hot.processorCelsius = 95.0;
    // 30 readings, 2 s apart: told at the one a full minute after the first (the 31st would be; 30 is not enough).
    EXPECT_EQ(toldCount(judgeSeries(alerts, repeated(hot, 30), now)), 0u);
    auto told = judgeSeries(alerts, repeated(hot, 10), now);
    EXPECT_EQ(toldCount(told), 1u);
    // Dipping just below the line (85 °C is within 10 of it) does not rearm it.
    AlertReadings warm;
    warm.processorCelsius = 85.0;
    EXPECT_EQ(toldCount(judgeSeries(alerts, repeated(warm, 5), now)), 0u);
    EXPECT_EQ(toldCount(judgeSeries(alerts, repeated(hot, 40), now)), 0u);
    // Well back (70 °C), then past again for a minute: told again.
    AlertReadings cool;
    cool.processorCelsius = 70.0;
    judgeSeries(alerts, repeated(cool, 1), now);
    EXPECT_EQ(toldCount(judgeSeries(alerts, repeated(hot, 40), now)), 1u);
}

TEST(FigureAlerts, ABriefSpikeOrAChargingBatteryIsNoAlert)
{
    double now = 0.0;
    FigureAlerts alerts;
    std::vector<AlertReadings> series;
    for (int index = 0; index < 100; ++index) {
        AlertReadings readings;
        // Memory pressure past the line for 20 s of every minute.
        readings.memoryPressurePercent = index % 30 < 10 ? 40.0 : 5.0;
        // The battery at 5 % but charging half the time: the wait starts afresh.
        readings.dischargingBatteryPercent =
            index % 40 < 20 ? std::optional<double>(5.0) : std::optional<double>(std::nullopt);
        series.push_back(readings);
    }
    EXPECT_EQ(toldCount(judgeSeries(alerts, series, now)), 0u);
}

TEST(FigureAlerts, EachFigureAgainstItsOwnLine)
{
    struct Case {
        AlertReadings readings;
        AlertKind kind;
    };
    AlertThresholds lines;
    lines.batteryPercent = 20.0;
    lines.storageUsedPercent = 90.0;
    std::vector<Case> cases(3);
    cases[0].readings.dischargingBatteryPercent = 20.0; // at the line counts
    cases[0].kind = AlertKind::batteryLow;
    cases[1].readings.storageUsedPercent = 91.0;
    cases[1].kind = AlertKind::storageFull;
    cases[2].readings.memoryPressurePercent = 25.0;
    cases[2].kind = AlertKind::memoryPressure;
    double now = 0.0;
    for (const auto& alertCase : cases) {
        FigureAlerts alerts(lines);
        const auto told = judgeSeries(alerts, repeated(alertCase.readings, 31), now);
        ASSERT_EQ(told.back().size(), 1u);
        EXPECT_EQ(told.back().front(), alertCase.kind);
    }
    // Below a battery line of 20, 21 % is fine.
    FigureAlerts alerts(lines);
    AlertReadings fine;
    fine.dischargingBatteryPercent = 21.0;
    EXPECT_EQ(toldCount(judgeSeries(alerts, repeated(fine, 40), now)), 0u);
}

TEST(FigureAlerts, AWatchJudgesOnlyWhenTicked)
{
    int reads = 0;
    std::vector<Alert> told;
    double now = 0.0;
    AlertWatch watch(
        [&reads] {
            ++reads;
            AlertReadings readings;
            readings.storageUsedPercent = 97.0;
            return readings;
        },
        [&told](const Alert& alert) { told.push_back(alert); }, [&now] { return now; }, AlertThresholds{});
    EXPECT_EQ(reads, 0);
    for (int tick = 0; tick <= 30; ++tick) {
        watch.tick();
        now += 2.0;
    }
    EXPECT_EQ(reads, 31);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, AlertKind::storageFull);
}

TEST(FigureAlerts, NotificationsSayTheFigure)
{
    testing::qtApplication();
    const auto battery = alertNotification({AlertKind::batteryLow, 9.7});
    EXPECT_EQ(battery.summary, "Battery low");
    EXPECT_EQ(battery.body, "The battery is at 9%. Connect the charger soon.");
    EXPECT_EQ(alertNotification({AlertKind::processorHot, 92.4}).body, "The processor has been at 92°C for a while.");
    EXPECT_EQ(alertNotification({AlertKind::storageFull, 96.2}).body,
              "96% of the drive that holds your home folder is in use.");
}

} // namespace
} // namespace vantrel
