#include "metrics/GSNetworkSpeed.h"

#include "oslinux/text/ByteCountFormatter.h"

#include <memory>

namespace vantrel::metrics {

GSNetworkSpeed& GSNetworkSpeed::shareNetworkSpeed()
{
    // Never released: a timer may still be held at exit, after the run loop is gone.
    static GSNetworkSpeed& meter = *std::make_unique<GSNetworkSpeed>().release();
    return meter;
}

GSNetworkSpeed::~GSNetworkSpeed()
{
    // The timer's block points at this meter.
    if (_timer) {
        _timer->invalidate();
    }
}

void GSNetworkSpeed::startMonitor(Handler handler)
{
    _block = std::move(handler);
    startTimer(3.0);
}

void GSNetworkSpeed::start()
{
    startTimer(2.0);
}

void GSNetworkSpeed::startTimer(double interval)
{
    if (_timer && _timer->isValid()) {
        return;
    }
    interval_ = interval;
    _timer = dispatch::current().scheduledTimer(interval, true, [this](dispatch::Timer&) { checkNetworkSpeed(); });
    _timer->fire();
}

void GSNetworkSpeed::stop()
{
    if (!_timer || !_timer->isValid()) {
        return;
    }
    _timer->invalidate();
    _timer.reset();
    _iBytes = 0.0;
    _oBytes = 0.0;
    totals_.rebase();
}

void GSNetworkSpeed::checkNetworkSpeed()
{
    const auto read = totals_.read();
    if (!read) {
        return;
    }
    const ByteReading& reading = *read;
    const double now = dispatch::current().monotonicSeconds();
    // Two measurements at one instant (a manual fire beside the timer's) have no
    // elapsed time to divide by: the nominal interval stands in for it.
    const double nominal = _timer ? _timer->timeInterval() : interval_;
    const double interval = now > measuredAt_ ? now - measuredAt_ : nominal;
    measuredAt_ = now;

    double downloadRate = 0.0;
    if (_iBytes != 0.0) {
        downloadRate = reading.receivedGrowth / interval;
        _downloadNetworkSpeed = stringWithbytes(downloadRate) + "/s";
    }
    _iBytes = reading.receivedSum;

    double uploadRate = 0.0;
    if (_oBytes != 0.0) {
        uploadRate = reading.sentGrowth / interval;
        _uploadNetworkSpeed = stringWithbytes(uploadRate) + "/s";
    }
    _oBytes = reading.sentSum;

    if (_block) {
        _block(downloadRate, _downloadNetworkSpeed, uploadRate, _uploadNetworkSpeed);
    }
}

std::string GSNetworkSpeed::stringWithbytes(double bytes)
{
    return os::binaryUnitText(bytes);
}

} // namespace vantrel::metrics
