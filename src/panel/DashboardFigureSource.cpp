// The dashboard's readings from the agent's sampler, and the shared network meter.

#include "panel/DashboardFigureSource.h"

#include "metrics/figures/FiguresSampler.h"

#include <optional>

namespace vantrel::panel {

// Stops any earlier timer first, so a second start replaces the first instead of running two. Then
// it refreshes at once when now is set and schedules a repeating timer on the current dispatch
// queue at the sampler's interval, moving refresh into its closure.
void DashboardFigureSource::startRefresh(std::function<void()> refresh, bool now)
{
    stopRefresh();
    if (now) {
        refresh();
    }
    timer_ = dispatch::current().scheduledTimer(metrics::LiveSampler::interval, true,
                                                [refresh = std::move(refresh)](dispatch::Timer&) { refresh(); });
}

void DashboardFigureSource::stopRefresh()
{
    if (timer_) {
        // Invalidates before releasing, because the timer is shared and dropping this reference
        // alone need not stop it firing.
        timer_->invalidate();
        timer_.reset();
    }
}

namespace {

// Replaces the base timer with a subscription to the shared live sampler. Each reading is cached,
// so the CPU and memory getters answer from the latest tick; storage and temperature come from a
// figures sampler of its own.
class LiveFigureSource final : public DashboardFigureSource {
public:
    void startRefresh(std::function<void()> refresh, bool now) override
    {
        // Assigning replaces any earlier subscription. The closure captures this, so it must not
        // outlive the object.
        subscription_ = metrics::LiveSampler::shared().subscribe(
            metrics::Need::cpuLoad | metrics::Need::memory,
            [this, refresh = std::move(refresh)](const metrics::LiveReading& reading) {
                // Stored before refresh runs, so the getters refresh calls see this tick.
                reading_ = reading;
                refresh();
            },
            now);
    }
    void stopRefresh() override { subscription_.reset(); }
    // Refreshing here means holding a subscription; the base timer is never started by this class.
    bool isRefreshing() const override { return static_cast<bool>(subscription_); }

    double sampleCPULoad() override { return reading_.cpuLoad; }
    metrics::MemoryFigures memoryStatistics() override { return reading_.memory; }
    double memoryTotalGigabytes() override { return sampler_.memoryTotalGigabytes(); }

    std::optional<StorageReading> readStorage() override
    {
        const auto disk = sampler_.shownVolume();
        // With no volume, or one whose figures were not read, there is no reading, so the card is
        // never handed zero sizes.
        if (!disk || !disk->figuresRead) {
            return std::nullopt;
        }
        StorageReading reading;
        // An absent or empty label falls back to "/".
        reading.name = disk->name && !disk->name->empty() ? *disk->name : "/";
        reading.capacity = disk->capacity;
        reading.available = disk->available;
        return reading;
    }

    std::optional<double> cpuTemperature() override { return sampler_.cpuTemperature(); }
    bool hasCpuTemperatureSensor() override { return sampler_.hasCpuTemperatureSensor(); }

    void startNetworkMonitor(metrics::GSNetworkSpeed::Handler handler) override
    {
        metrics::GSNetworkSpeed::shareNetworkSpeed().startMonitor(std::move(handler));
    }

    void stopNetworkMonitor() override { metrics::GSNetworkSpeed::shareNetworkSpeed().stop(); }

private:
    figures::FiguresSampler sampler_;
    // Until the first tick arrives, the getters answer from an empty reading at time 0.
    metrics::LiveReading reading_ = metrics::emptyReading(0.0);
    metrics::LiveSampler::Subscription subscription_;
};

} // namespace

std::unique_ptr<DashboardFigureSource> makeLiveFigureSource()
{
    return std::make_unique<LiveFigureSource>();
}

} // namespace vantrel::panel
