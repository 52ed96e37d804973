#pragma once
// The network throughput meter: while running, it takes the download and upload
// rates of the interfaces that carry the machine's traffic with the world from
// each of the agent's readings, turns them into texts ("12.5 KB/s") and hands all
// four to a handler. A rate is the growth over the time that really passed since
// the previous reading (the dispatcher's monotonic clock), so a tick that runs
// late on a busy main thread still shows a true rate.

#include "metrics/LiveSampler.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::metrics {

// What a rate says before its first measurement.
inline constexpr std::string_view kInitialRateText = "0 KB/s";

// The one text of a rate in bytes per second: stringWithbytes followed by "/s"
// ("12.5 KB/s", "0.0 B/s"); kInitialRateText for a rate not measured (NaN).
std::string rateText(double bytesPerSecond);

class GSNetworkSpeed {
public:
    // Download rate (bytes per second), its text, upload rate, its text; a text is
    // absent until the first rate.
    using Handler = std::function<void(double downloadRate, const std::optional<std::string>& downloadText,
                                       double uploadRate, const std::optional<std::string>& uploadText)>;

    // The process's meter, on the agent's sampler, made on first use: the one the panels share.
    static GSNetworkSpeed& shareNetworkSpeed();

    // A meter of its own (a test, a second view); it ends its subscription when it goes.
    explicit GSNetworkSpeed(LiveSampler& sampler);
    GSNetworkSpeed(const GSNetworkSpeed&) = delete;
    GSNetworkSpeed& operator=(const GSNetworkSpeed&) = delete;

    // Keeps handler (replacing any earlier one). When not running, subscribes to
    // the sampler's network readings and measures at once (the first measurement
    // only takes the base totals); when running, only the handler changes.
    void startMonitor(Handler handler);
    // As startMonitor, keeping the handler.
    void start();
    // Stops measuring; texts and handler stay. The next run's first measurement
    // only takes new base totals, so the pause never shows up as one huge rate.
    void stop();

    // One measurement from a reading (what each tick hands the meter).
    void checkNetworkSpeed(const LiveReading& reading);

    // A rate in binary units: "%.1f B", "%.1f KB", "%.1f MB", "%.1f GB" (1024 steps).
    static std::string stringWithbytes(double bytes);

    const std::optional<std::string>& downloadNetworkSpeed() const { return _downloadNetworkSpeed; }
    const std::optional<std::string>& uploadNetworkSpeed() const { return _uploadNetworkSpeed; }
    bool isRunning() const { return static_cast<bool>(subscription_); }

private:
    LiveSampler& sampler_;
    std::optional<std::string> _downloadNetworkSpeed;
    std::optional<std::string> _uploadNetworkSpeed;
    Handler _block;
    LiveSampler::Subscription subscription_;
};

} // namespace vantrel::metrics
