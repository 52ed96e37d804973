#pragma once
// The history's feed: every reading the agent's sampler takes (for the open
// panel, the live icon, or the history switch) goes into the history as one
// moment, for the agent's life. The history switch (`vantrelmenu ui history on`)
// adds a subscription of its own for the dashboard's figures (CPU load, used
// memory, the network rates), so that the sampler keeps reading with the panel
// closed and the live icon off; nothing while stopped.

#include "metrics/LiveSampler.h"
#include "metrics/figures/FigureHistory.h"

#include <functional>

namespace vantrel {

class HistoryRecorder {
public:
    static constexpr double interval = metrics::LiveSampler::interval;

    HistoryRecorder(figures::FigureHistory& history, metrics::LiveSampler& sampler);
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // The switch: subscribes for the dashboard's figures, or ends that subscription.
    void start();
    void stop();
    bool isRecording() const { return static_cast<bool>(own_); }

    // Called after each reading while recording, on the same wakeup (the alerts judge then).
    void setTickListener(std::function<void()> listener) { tickListener_ = std::move(listener); }

private:
    metrics::LiveSampler& sampler_;
    std::function<void()> tickListener_;
    metrics::LiveSampler::Subscription watch_;
    metrics::LiveSampler::Subscription own_;
};

} // namespace vantrel
