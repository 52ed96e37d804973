#include "app/HistoryRecorder.h"

#include "metrics/figures/FigureTexts.h"

#include <cmath>

namespace vantrel {

HistoryRecorder::HistoryRecorder(figures::FigureHistory& history) : history_(history) {}

HistoryRecorder::~HistoryRecorder()
{
    stop();
}

void HistoryRecorder::start()
{
    if (timer_) {
        return;
    }
    system_.sampleCPUUsage();
    network_.rebase();
    network_.read();
    previousTime_ = history_.now();
    timer_ = dispatch::current().scheduledTimer(interval, true, [this](dispatch::Timer&) { record(); });
}

void HistoryRecorder::stop()
{
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    previousTime_.reset();
}

void HistoryRecorder::record()
{
    const double now = history_.now();
    auto sample = figures::emptySample(now);
    sample.cpuLoad = figures::cpuLoad(system_.sampleCPUUsage());
    if (const double used = metrics::System::memoryStatistics().used; std::isfinite(used)) {
        sample.usedMemoryBytes = used * 1073741824.0;
    }
    // Rates over the time measured, not the nominal interval: a tick held up by a
    // busy event loop would otherwise count its bytes as too fast.
    if (const auto bytes = network_.read(); bytes && previousTime_ && now > *previousTime_) {
        sample.downloadRate = bytes->receivedGrowth / (now - *previousTime_);
        sample.uploadRate = bytes->sentGrowth / (now - *previousTime_);
    }
    previousTime_ = now;
    history_.record(sample);
}

} // namespace vantrel
