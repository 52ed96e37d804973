/*
 * Feeds each reading the sampler takes into the figure history, and optionally holds a second
 * subscription that keeps the sampler reading and calls a tick listener.
 */
#include "app/agent/HistoryRecorder.h"

namespace vantrel {

HistoryRecorder::HistoryRecorder(figures::FigureHistory& history, metrics::LiveSampler& sampler)
    : sampler_(sampler),
      watch_(sampler.subscribe(metrics::Need::nothing, [&history](const metrics::LiveReading& reading) {
          history.record(figures::historySample(reading));
      }))
{
}

void HistoryRecorder::start()
{
    // A second start keeps the one subscription rather than adding another.
    if (own_) {
        return;
    }
    own_ = sampler_.subscribe(metrics::Need::cpuLoad | metrics::Need::memory | metrics::Need::network,
                              [this](const metrics::LiveReading&) {
                                  if (tickListener_) {
                                      tickListener_();
                                  }
                              });
}

void HistoryRecorder::stop()
{
    own_.reset();
}

} // namespace vantrel
