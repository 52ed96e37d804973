#pragma once
// The network throughput meter: while running, it adds up the byte counters of
// the interfaces that carry the machine's traffic with the world at a fixed
// interval, turns the growth into download and upload rates and texts
// ("12.5 KB/s") and hands all four to a handler.
// A rate is the growth over the time that really passed since the previous
// measurement (the dispatcher's monotonic clock), not over the timer's interval:
// a tick that runs late on a busy main thread covers more than one interval.

#include "metrics/NetworkTotals.h"
#include "oslinux/dispatch/Dispatch.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::metrics {

class GSNetworkSpeed {
public:
    // Download rate (bytes per second), its text, upload rate, its text; a text is
    // absent until the first rate.
    using Handler = std::function<void(double downloadRate, const std::optional<std::string>& downloadText,
                                       double uploadRate, const std::optional<std::string>& uploadText)>;

    // The process's meter, made on first use: the one the panels share.
    static GSNetworkSpeed& shareNetworkSpeed();

    // A meter of its own (a test, a second view); it stops its timer when it goes.
    GSNetworkSpeed() = default;
    ~GSNetworkSpeed();
    GSNetworkSpeed(const GSNetworkSpeed&) = delete;
    GSNetworkSpeed& operator=(const GSNetworkSpeed&) = delete;

    // Keeps handler (replacing any earlier one). When not running, starts a
    // repeating 3-second timer and measures at once; when running, only the handler changes.
    void startMonitor(Handler handler);
    // As startMonitor, every 2 seconds, keeping the handler.
    void start();
    // Stops the timer; texts and handler stay. The next run's first measurement
    // only takes new base totals, so the pause never shows up as one huge rate.
    void stop();

    // One measurement (the timer's work).
    void checkNetworkSpeed();

    // A rate in binary units: "%.1f B", "%.1f KB", "%.1f MB", "%.1f GB" (1024 steps).
    static std::string stringWithbytes(double bytes);

    const std::optional<std::string>& downloadNetworkSpeed() const { return _downloadNetworkSpeed; }
    const std::optional<std::string>& uploadNetworkSpeed() const { return _uploadNetworkSpeed; }
    bool isRunning() const { return _timer != nullptr; }

private:
    void startTimer(double interval);

    double _iBytes = 0.0; // received sum at the previous measurement; 0 until there is one
    double _oBytes = 0.0;
    std::optional<std::string> _downloadNetworkSpeed;
    std::optional<std::string> _uploadNetworkSpeed;
    std::shared_ptr<dispatch::Timer> _timer;
    Handler _block;

    double interval_ = 3.0;
    double measuredAt_ = 0.0; // monotonic seconds of the previous measurement
    NetworkTotals totals_;
};

} // namespace vantrel::metrics
