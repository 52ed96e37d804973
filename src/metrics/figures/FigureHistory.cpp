/*
 * Keeps a ten-minute window of samples in a deque ordered by time, fed through record or
 * recordNow, and splits one figure's samples into runs for drawing. Samples hold NaN for figures a
 * reading did not take. historyRuns skips those NaNs, so an unmeasured time stays a gap.
 * coveredShare then measures how much of the span the runs cover.
 */
#include "metrics/figures/FigureHistory.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vantrel::figures {

HistorySample emptySample(double time)
{
    const double unknown = std::nan("");
    return {time, unknown, unknown, unknown, unknown};
}

HistorySample historySample(const metrics::LiveReading& reading)
{
    HistorySample sample = emptySample(reading.time);
    // A load measured over more than longestStep seconds, such as 30 s after a pause, stays NaN
    // rather than being pinned to one moment.
    if (reading.cpuSeconds <= FigureHistory::longestStep) {
        sample.cpuLoad = reading.cpuLoad;
    }
    sample.downloadRate = reading.downloadRate;
    sample.uploadRate = reading.uploadRate;
    // Used memory arrives in gigabytes of 1073741824 bytes and is kept in bytes; a non-finite
    // figure stays NaN.
    if (std::isfinite(reading.memory.used)) {
        sample.usedMemoryBytes = reading.memory.used * 1073741824.0;
    }
    return sample;
}

double figureOf(const HistorySample& sample, HistoryFigure figure)
{
    switch (figure) {
    case HistoryFigure::cpuLoad:
        return sample.cpuLoad;
    case HistoryFigure::downloadRate:
        return sample.downloadRate;
    case HistoryFigure::uploadRate:
        return sample.uploadRate;
    case HistoryFigure::usedMemory:
        return sample.usedMemoryBytes;
    }
    // Reached only for a value outside the enum's four cases.
    return std::nan("");
}

FigureHistory::FigureHistory(Clock clock) : clock_(std::move(clock)) {}

void FigureHistory::recordNow(HistorySample sample)
{
    sample.time = now();
    record(sample);
}

void FigureHistory::record(const HistorySample& sample)
{
    // A sample without a finite time cannot be placed and is dropped.
    if (!std::isfinite(sample.time)) {
        return;
    }
    // A clock that went back (it should not: it is steady) starts afresh rather
    // than drawing a line backwards.
    if (!samples_.empty() && sample.time < samples_.back().time) {
        samples_.clear();
    }
    samples_.push_back(sample);
    // Trimming is measured from the new sample's time. With span 600, a sample at 1000 drops
    // everything before 400.
    while (!samples_.empty() && samples_.front().time < sample.time - span) {
        samples_.pop_front();
    }
}

std::vector<HistorySample> FigureHistory::samples(double now) const
{
    std::vector<HistorySample> within;
    for (const auto& sample : samples_) {
        // The deque is trimmed only on record, so the window is filtered again against the
        // caller's now.
        if (sample.time >= now - span && sample.time <= now) {
            within.push_back(sample);
        }
    }
    return within;
}

bool FigureHistory::hasData(HistoryFigure figure, double now) const
{
    return std::any_of(samples_.begin(), samples_.end(), [figure, now](const HistorySample& sample) {
        return sample.time >= now - span && sample.time <= now && std::isfinite(figureOf(sample, figure));
    });
}

std::vector<std::vector<HistoryPoint>> historyRuns(const std::vector<HistorySample>& samples, HistoryFigure figure)
{
    std::vector<std::vector<HistoryPoint>> runs;
    std::vector<HistoryPoint> run;
    for (const auto& sample : samples) {
        const double value = figureOf(sample, figure);
        if (!std::isfinite(value)) {
            continue;
        }
        // A gap over longestStep closes the run: points at 100, 104 and 112 give runs [100, 104]
        // and [112]. NaN samples were skipped above, so the gap is measured between known values.
        if (!run.empty() && sample.time - run.back().time > FigureHistory::longestStep) {
            runs.push_back(std::move(run));
            run.clear();
        }
        run.push_back({sample.time, value});
    }
    if (!run.empty()) {
        runs.push_back(std::move(run));
    }
    return runs;
}

double coveredShare(const std::vector<std::vector<HistoryPoint>>& runs, double now)
{
    double covered = 0.0;
    for (const auto& run : runs) {
        // A lone point stands for the one reading's interval.
        const double start = std::max(now - FigureHistory::span, run.front().time);
        covered += std::max(2.0, run.back().time - start);
    }
    return std::clamp(covered / FigureHistory::span, 0.0, 1.0);
}

} // namespace vantrel::figures
