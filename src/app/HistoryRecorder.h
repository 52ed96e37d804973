#pragma once
// The history switch's own reading (`vantrelmenu ui history on`): with the panel
// closed and the live icon off nothing else wakes the agent, so this takes the
// dashboard's figures every 2 s (CPU load, used memory, the network rates) into
// the history. One timer, three kernel files kept open; nothing while stopped.

#include "metrics/System.h"
#include "metrics/NetworkTotals.h"
#include "metrics/figures/FigureHistory.h"
#include "oslinux/dispatch/Dispatch.h"

#include <memory>
#include <optional>

namespace vantrel {

class HistoryRecorder {
public:
    static constexpr double interval = 2.0;

    explicit HistoryRecorder(figures::FigureHistory& history);
    ~HistoryRecorder();
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // Takes a base reading now; the first sample comes with the first tick.
    void start();
    void stop();

private:
    void record();

    figures::FigureHistory& history_;
    metrics::System system_;
    metrics::NetworkTotals network_;
    std::optional<double> previousTime_;
    std::shared_ptr<dispatch::Timer> timer_;
};

} // namespace vantrel
