#pragma once
// The history switch's own reading (`vantrelmenu ui history on`): with the panel
// closed and the live icon off nothing else wakes the agent, so this takes the
// dashboard's figures every 2 s (CPU load, used memory, the network rates) into
// the history, from a figures sampler of its own on the history's clock. One
// timer, three kernel files kept open; nothing while stopped.

#include "metrics/figures/FigureHistory.h"
#include "metrics/figures/FiguresSampler.h"
#include "oslinux/dispatch/Dispatch.h"

#include <functional>
#include <memory>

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

    // Called after each tick's reading, on the same wakeup (the alerts judge then).
    void setTickListener(std::function<void()> listener) { tickListener_ = std::move(listener); }

private:
    void record();

    figures::FigureHistory& history_;
    figures::FiguresSampler sampler_;
    std::shared_ptr<dispatch::Timer> timer_;
    std::function<void()> tickListener_;
};

} // namespace vantrel
