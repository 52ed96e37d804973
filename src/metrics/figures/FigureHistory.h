#pragma once

#include "metrics/figures/SteadyClock.h"
// The dashboard's figures over the last ten minutes, for the graphs in the card
// details: kept only from readings the agent takes anyway (for the open panel,
// the live tray figure, or the history switch), one moment per reading, so a
// time nobody measured stays a gap, never a run of zeros.

#include "metrics/LiveSampler.h"

#include <deque>
#include <functional>
#include <vector>

namespace vantrel::figures {

// One moment's figures; NaN where that reading did not take the figure (the
// live icon alone takes no network rates).
struct HistorySample {
    double time = 0.0;            // seconds on the recorder's steady clock
    double cpuLoad = 0.0;         // percent
    double downloadRate = 0.0;    // bytes per second
    double uploadRate = 0.0;      // bytes per second
    double usedMemoryBytes = 0.0; // MemTotal − MemAvailable
};

// A sample with every figure unknown, at time.
HistorySample emptySample(double time);

// One reading as one moment. A CPU load over more than FigureHistory::longestStep
// (the first after a pause) belongs to no moment and stays unknown.
HistorySample historySample(const metrics::LiveReading& reading);

enum class HistoryFigure { cpuLoad, downloadRate, uploadRate, usedMemory };

double figureOf(const HistorySample& sample, HistoryFigure figure);

struct HistoryPoint {
    double time = 0.0;
    double value = 0.0;
};

class FigureHistory {
public:
    using Clock = std::function<double()>;

    explicit FigureHistory(Clock clock = steadyClock());

    // The history's clock: what a sample's time and the graphs' "now" are read from.
    double now() const { return clock_(); }
    // record() at now().
    void recordNow(HistorySample sample);

    static constexpr double span = 600.0;
    // Two readings further apart than this have no data between them: past two
    // missed 2-second ticks, what happened in between is not known.
    static constexpr double longestStep = 5.0;

    // Keeps sample as one moment; those older than span are dropped.
    void record(const HistorySample& sample);

    // The samples within the span before now, oldest first.
    std::vector<HistorySample> samples(double now) const;
    bool hasData(HistoryFigure figure, double now) const;

private:
    Clock clock_;
    std::deque<HistorySample> samples_;
};

// The figure's known stretches within the span before now: each a run of points
// no more than longestStep apart. What lies between the runs (and before the
// first, after the last) has no data.
std::vector<std::vector<HistoryPoint>> historyRuns(const std::vector<HistorySample>& samples, HistoryFigure figure);

// The share of the span before now that a run covers (0...1): "no data for
// most of the ten minutes" in the graph's description.
double coveredShare(const std::vector<std::vector<HistoryPoint>>& runs, double now);

} // namespace vantrel::figures
