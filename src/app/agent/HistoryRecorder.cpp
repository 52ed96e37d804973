#include "app/agent/HistoryRecorder.h"

#include <cmath>

namespace vantrel {

HistoryRecorder::HistoryRecorder(figures::FigureHistory& history)
    : history_(history), sampler_([&history] { return history.now(); })
{
}

HistoryRecorder::~HistoryRecorder()
{
    stop();
}

void HistoryRecorder::start()
{
    if (timer_) {
        return;
    }
    sampler_.takeBaseReadings();
    timer_ = dispatch::current().scheduledTimer(interval, true, [this](dispatch::Timer&) { record(); });
}

void HistoryRecorder::stop()
{
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void HistoryRecorder::record()
{
    auto sample = figures::emptySample(history_.now());
    sample.cpuLoad = sampler_.sampleCPULoad();
    if (const double used = sampler_.sampleMemory().used; std::isfinite(used)) {
        sample.usedMemoryBytes = used * 1073741824.0;
    }
    // Rates over the time measured, not the nominal interval: a tick held up by a
    // busy event loop would otherwise count its bytes as too fast.
    const auto rates = sampler_.sampleNetwork();
    sample.downloadRate = rates.downloadRate;
    sample.uploadRate = rates.uploadRate;
    history_.record(sample);
    if (tickListener_) {
        tickListener_();
    }
}

} // namespace vantrel
