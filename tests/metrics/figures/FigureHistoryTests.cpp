// The figures' last ten minutes: one moment per reading, runs broken where
// nothing was measured, the span forgotten behind it.

#include "metrics/figures/FigureHistory.h"
#include "oslinux/dispatch/VirtualDispatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace vantrel::figures {
namespace {

struct Clock {
    double now = 1000.0;
};

HistorySample cpuAt(double time, double load)
{
    auto sample = emptySample(time);
    sample.cpuLoad = load;
    return sample;
}

// Each reading of the agent is one moment, whatever it took.
TEST(FigureHistory, OneReadingIsOneMoment)
{
    Clock clock;
    FigureHistory history([&clock] { return clock.now; });
    auto reading = metrics::emptyReading(1000.0);
    reading.cpuLoad = 12.0;
    reading.cpuSeconds = 2.0;
    reading.memory.used = 4.0;
    reading.downloadRate = 1024.0;
    reading.uploadRate = 0.0;
    history.record(historySample(reading));
    // The first reading after a pause: its CPU load covers the pause, not a moment.
    auto afterPause = metrics::emptyReading(1000.5);
    afterPause.cpuLoad = 30.0;
    afterPause.cpuSeconds = 3600.0;
    history.record(historySample(afterPause));

    const auto samples = history.samples(1001.0);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].time, 1000.0);
    EXPECT_EQ(samples[0].cpuLoad, 12.0);
    EXPECT_EQ(samples[0].usedMemoryBytes, 4.0 * 1073741824.0);
    EXPECT_EQ(samples[0].downloadRate, 1024.0);
    EXPECT_EQ(samples[0].uploadRate, 0.0); // a measured 0 is kept, unlike an unknown
    EXPECT_TRUE(history.hasData(HistoryFigure::uploadRate, 1001.0));
    EXPECT_TRUE(std::isnan(samples[1].cpuLoad));
    EXPECT_TRUE(std::isnan(samples[1].usedMemoryBytes)); // not taken
}

TEST(FigureHistory, TimeWithoutReadingsIsAGapNotAZero)
{
    FigureHistory history([] { return 0.0; });
    // Open for 20 s, closed for a minute, open again: two runs. The live icon's
    // ticks (no rates) do not make a network run.
    for (double time = 0.0; time <= 20.0; time += 2.0) {
        history.record(cpuAt(time, 50.0));
    }
    for (double time = 80.0; time <= 90.0; time += 2.0) {
        history.record(cpuAt(time, 10.0));
    }
    const auto samples = history.samples(90.0);
    const auto runs = historyRuns(samples, HistoryFigure::cpuLoad);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].front().time, 0.0);
    EXPECT_EQ(runs[0].back().time, 20.0);
    EXPECT_EQ(runs[1].front().time, 80.0);
    EXPECT_TRUE(historyRuns(samples, HistoryFigure::downloadRate).empty());
    EXPECT_FALSE(history.hasData(HistoryFigure::downloadRate, 90.0));
    // 30 of the 600 s were measured.
    EXPECT_NEAR(coveredShare(runs, 90.0), 30.0 / 600.0, 1e-9);

    // A tick a little late still continues its run, up to the longest step itself; two missed ticks do not.
    const std::pair<double, std::size_t> steps[] = {{4.9, 1}, {FigureHistory::longestStep, 1}, {6.1, 2}};
    for (const auto& [step, runCount] : steps) {
        EXPECT_EQ(historyRuns({cpuAt(0, 1), cpuAt(step, 1)}, HistoryFigure::cpuLoad).size(), runCount) << step;
    }
}

TEST(FigureHistory, ASuspendBetweenTwoReadingsIsAGap)
{
    // The dispatcher's clock counts the time the machine slept; the steady clock stood still meanwhile.
    dispatch::VirtualDispatcher dispatcher;
    dispatch::ScopedDispatcher installed(dispatcher);
    FigureHistory history;
    history.recordNow(cpuAt(0.0, 20.0));
    dispatcher.stall(60.0);
    history.recordNow(cpuAt(0.0, 30.0));
    const auto samples = history.samples(history.now());
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].time - samples[0].time, 60.0);
    EXPECT_EQ(historyRuns(samples, HistoryFigure::cpuLoad).size(), 2u);
}

TEST(FigureHistory, KeepsTenMinutesAndStartsAfreshIfTheClockWentBack)
{
    FigureHistory history([] { return 0.0; });
    for (double time = 0.0; time <= 1200.0; time += 2.0) {
        history.record(cpuAt(time, time));
    }
    const auto samples = history.samples(1200.0);
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.front().time, 600.0);
    EXPECT_EQ(samples.size(), 301u);
    // Asked later, only what lies within the span before then.
    EXPECT_EQ(history.samples(1500.0).front().time, 900.0);

    history.record(cpuAt(10.0, 1.0));
    ASSERT_EQ(history.samples(10.0).size(), 1u);
    history.record(cpuAt(std::nan(""), 1.0));
    EXPECT_EQ(history.samples(10.0).size(), 1u);
}

} // namespace
} // namespace vantrel::figures
