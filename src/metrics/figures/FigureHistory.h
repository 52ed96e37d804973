#pragma once

#include "metrics/figures/SteadyClock.h"
// The dashboard's figures over the last ten minutes, for the graphs in the card
// details: kept only from readings the agent takes anyway (the open panel, the
// live tray figure, or the history switch's own 2-second reading), so a time
// nobody measured stays a gap, never a run of zeros.

#include <deque>
#include <functional>
#include <vector>

namespace vantrel::figures {

// One moment's figures; NaN where that reading did not take the figure (the
// live icon takes no network rates).
struct HistorySample {
    double time = 0.0;            // seconds on the recorder's steady clock
    double cpuLoad = 0.0;         // percent
    double downloadRate = 0.0;    // bytes per second
    double uploadRate = 0.0;      // bytes per second
    double usedMemoryBytes = 0.0; // MemTotal − MemAvailable
};

// A sample with every figure unknown, at time.
HistorySample emptySample(double time);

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
    // Readings closer than this are one moment: the panel's refresh and the live
    // icon's tick both come every 2 s and fill in each other's figures.
    static constexpr double sameMoment = 1.0;
    // Two readings further apart than this have no data between them: past two
    // missed 2-second ticks, what happened in between is not known.
    static constexpr double longestStep = 5.0;

    // Keeps the figures of sample that are known; older than span are dropped.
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
