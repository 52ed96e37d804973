#include "metrics/GSNetworkSpeed.h"

#include "oslinux/text/ByteCountFormatter.h"

#include <cmath>
#include <memory>

namespace vantrel::metrics {

std::string rateText(double bytesPerSecond)
{
    return std::isfinite(bytesPerSecond) ? GSNetworkSpeed::stringWithbytes(bytesPerSecond) + "/s"
                                         : std::string(kInitialRateText);
}

GSNetworkSpeed& GSNetworkSpeed::shareNetworkSpeed()
{
    // Never released, as the sampler it listens to.
    static GSNetworkSpeed& meter = *std::make_unique<GSNetworkSpeed>(LiveSampler::shared()).release();
    return meter;
}

GSNetworkSpeed::GSNetworkSpeed(LiveSampler& sampler) : sampler_(sampler) {}

void GSNetworkSpeed::startMonitor(Handler handler)
{
    _block = std::move(handler);
    start();
}

void GSNetworkSpeed::start()
{
    if (subscription_) {
        return;
    }
    subscription_ = sampler_.subscribe(
        Need::network, [this](const LiveReading& reading) { checkNetworkSpeed(reading); }, true);
}

void GSNetworkSpeed::stop()
{
    subscription_.reset();
}

void GSNetworkSpeed::checkNetworkSpeed(const LiveReading& reading)
{
    if (!has(reading.taken, Need::network)) {
        return;
    }
    // A reading that only took the base totals (the first, or one whose counters
    // could not be read) has no rate: the texts stay as they were.
    double downloadRate = 0.0;
    if (std::isfinite(reading.downloadRate)) {
        downloadRate = reading.downloadRate;
        _downloadNetworkSpeed = rateText(downloadRate);
    }
    double uploadRate = 0.0;
    if (std::isfinite(reading.uploadRate)) {
        uploadRate = reading.uploadRate;
        _uploadNetworkSpeed = rateText(uploadRate);
    }
    if (_block) {
        _block(downloadRate, _downloadNetworkSpeed, uploadRate, _uploadNetworkSpeed);
    }
}

std::string GSNetworkSpeed::stringWithbytes(double bytes)
{
    return os::binaryUnitText(bytes);
}

} // namespace vantrel::metrics
