/*
 * Reads live figures on a timer and fans each reading out to subscribers. FigureReader does the
 * reading and keeps the previous counters that CPU and network intervals are measured from.
 * LiveSampler owns one FigureReader, the subscriber list and a repeating dispatcher timer.
 * subscribe starts the timer with a first reading, and each tick reads the union of the current
 * needs and delivers it. unsubscribe stops the timer once no needs remain. A Subscription is a
 * move-only handle that unsubscribes when reset or destroyed.
 */
#include "metrics/LiveSampler.h"

#include "metrics/System.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel::metrics {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double dispatcherSeconds()
{
    return dispatch::isInstalled() ? dispatch::current().monotonicSeconds() : dispatch::bootClockSeconds();
}

double rate(double growth, double seconds)
{
    // A zero, negative or NaN interval yields NaN, because the comparison fails for NaN. Otherwise
    // 4000 bytes over 2 s gives 2000.
    return seconds > 0.0 ? growth / seconds : kNaN;
}

} // namespace

LiveReading emptyReading(double time)
{
    LiveReading reading;
    reading.time = time;
    reading.cpuLoad = kNaN;
    reading.cpuSeconds = kNaN;
    reading.memory = unknownMemoryFigures();
    reading.downloadRate = kNaN;
    reading.uploadRate = kNaN;
    return reading;
}

FigureReader::FigureReader(Clock clock) : clock_(std::move(clock)) {}

LiveReading FigureReader::read(Need needs)
{
    // The clock is read once, so every figure in a reading shares one time.
    LiveReading reading = emptyReading(clock_());
    readInto(reading, needs);
    return reading;
}

void FigureReader::readInto(LiveReading& reading, Need needs)
{
    const double now = reading.time;
    const bool cores = has(needs, Need::coreLoads);
    if ((has(needs, Need::cpuLoad) || cores) && stat_.read(cores, times_)) {
        if (times_.total) {
            // The first reading measures against zero counters, giving the load since boot.
            // cpuSeconds is NaN then, because there is no earlier time.
            const CPUUsage usage =
                previousTotal_ ? cpuUsageBetween(*previousTotal_, *times_.total) : cpuUsageBetween({}, *times_.total);
            reading.cpuLoad = cpuLoad(usage);
            reading.cpuSeconds = previousTotal_ ? now - previousCpuTime_ : kNaN;
            previousTotal_ = times_.total;
            previousCpuTime_ = now;
        }
        if (cores) {
            reading.coreLoads.clear();
            // Cores are paired by index with the previous counters. A core with no previous entry,
            // such as one newly online or after forgetBases, reads NaN.
            for (std::size_t index = 0; index < times_.cores.size(); ++index) {
                reading.coreLoads.push_back(index < previousCores_.size()
                                                ? cpuLoad(cpuUsageBetween(previousCores_[index], times_.cores[index]))
                                                : kNaN);
            }
            // After the swap, this reading's per-core counters become the base for the next one.
            std::swap(previousCores_, times_.cores);
        }
        // CPU figures are marked taken only if the stat read succeeded, and only as far as they
        // were requested.
        reading.taken = reading.taken | (needs & (Need::cpuLoad | Need::coreLoads));
    }
    if (has(needs, Need::memory)) {
        reading.memory = System::memoryStatistics();
        reading.taken = reading.taken | Need::memory;
    }
    if (has(needs, Need::network)) {
        // Without a fresh base, rebase makes this read only set new totals. seconds is NaN, so the
        // rates come out NaN. A failed read clears the flag, which forces a rebase next time. With
        // a fresh base, readings at t=10 and t=12 with 6000 bytes received give 3000 B/s.
        if (!networkBaseFresh_) {
            network_.rebase();
        }
        const auto bytes = network_.read();
        const double seconds = networkBaseFresh_ ? now - previousNetworkTime_ : kNaN;
        networkBaseFresh_ = bytes.has_value();
        previousNetworkTime_ = now;
        // When the read fails, the interface list stays empty and the overall rates keep whatever
        // the reading held before.
        reading.interfaces.clear();
        if (bytes) {
            reading.downloadRate = rate(bytes->receivedGrowth, seconds);
            reading.uploadRate = rate(bytes->sentGrowth, seconds);
            for (const auto& growth : bytes->interfaces) {
                reading.interfaces.push_back({growth.name,
                                              growth.measured ? rate(growth.receivedGrowth, seconds) : kNaN,
                                              growth.measured ? rate(growth.sentGrowth, seconds) : kNaN});
            }
        }
        reading.taken = reading.taken | Need::network;
    }
}

void FigureReader::forgetBases(Need notRead)
{
    if (has(notRead, Need::network)) {
        networkBaseFresh_ = false;
    }
    if (has(notRead, Need::coreLoads)) {
        previousCores_.clear();
    }
}

LiveSampler& LiveSampler::shared()
{
    // Never released: a subscription may still be held at exit, after the run loop is gone.
    static LiveSampler& sampler = *std::make_unique<LiveSampler>().release();
    return sampler;
}

LiveSampler::LiveSampler(Clock clock) : clock_(clock ? std::move(clock) : Clock(dispatcherSeconds)), reader_(clock_) {}

LiveSampler::~LiveSampler()
{
    // The timer's block points at this sampler.
    if (timer_) {
        timer_->invalidate();
    }
}

Need LiveSampler::needs() const
{
    // Watchers contribute Need::nothing, so they add nothing to the union.
    Need all = Need::nothing;
    for (const auto& subscriber : subscribers_) {
        all = all | subscriber.needs;
    }
    return all;
}

LiveSampler::Subscription LiveSampler::subscribe(Need needs, Listener listener, bool atOnce)
{
    // Ids only increase and are never reused, so a stale Subscription cannot remove a later
    // subscriber.
    const std::uint64_t id = nextId_++;
    auto shared = std::make_shared<Listener>(std::move(listener));
    subscribers_.push_back({id, needs, shared});
    // A watcher returns here before the atOnce branch, so it hears nothing until the next tick.
    if (needs == Need::nothing) {
        return Subscription(this, id);
    }
    if (!timer_) {
        // Network and per-core bases may date from before the timer stopped, so they are dropped.
        // The CPU total keeps its base, whatever the gap.
        reader_.forgetBases(Need::network | Need::coreLoads);
        // The reading that starts the heartbeat is the base of the next tick's
        // intervals, and a reading like any other for those that watch.
        LiveReading reading = reader_.read(this->needs());
        ++readings_;
        // This records what was actually read, so that figures which failed to read lose their
        // base at the next tick.
        lastNeeds_ = reading.taken;
        toppedUp_ = Need::nothing;
        latest_ = reading;
        timer_ = dispatch::current().scheduledTimer(interval, true, [this](dispatch::Timer&) { tick(); });
        // Since the timer was off, every earlier subscriber here is a watcher. Iterating over a
        // copy lets a listener subscribe or unsubscribe mid-loop.
        for (const auto& subscriber : std::vector<Subscriber>(subscribers_)) {
            if (subscriber.id != id && subscriber.needs == Need::nothing) {
                (*subscriber.listener)(reading);
            }
        }
        if (atOnce) {
            (*shared)(reading);
        }
        return Subscription(this, id);
    }
    if (atOnce) {
        LiveReading reading = latest_.value_or(emptyReading(clock_()));
        // Only the four figure bits trigger a read, so needing only Need::tick reads nothing. For
        // example, if the latest reading took cpuLoad and the newcomer needs cpuLoad and network,
        // just network is read.
        const Need missing = static_cast<Need>(static_cast<unsigned>(needs) & ~static_cast<unsigned>(reading.taken));
        if ((missing & (Need::cpuLoad | Need::coreLoads | Need::memory | Need::network)) != Need::nothing) {
            // Read for the newcomer alone; its figures join the next tick's reading
            // as a base (the network rates start from here).
            reader_.readInto(reading, missing);
            ++readings_;
            // Recording the topped-up figures stops the next tick from forgetting their fresh
            // bases. The topped-up reading itself is not stored in latest_.
            toppedUp_ = toppedUp_ | missing;
        }
        (*shared)(reading);
    }
    return Subscription(this, id);
}

void LiveSampler::unsubscribe(std::uint64_t id)
{
    // Erasing an id that is already gone is harmless.
    std::erase_if(subscribers_, [id](const Subscriber& subscriber) { return subscriber.id == id; });
    stopIfUnneeded();
}

void LiveSampler::stopIfUnneeded()
{
    if (timer_ && needs() == Need::nothing) {
        timer_->invalidate();
        timer_.reset();
        // Clearing the latest reading keeps a later start from handing a stale one to an atOnce
        // subscriber.
        latest_.reset();
    }
}

void LiveSampler::tick()
{
    const Need now = needs();
    // A figure not read at the previous tick (nor for a newcomer since) has no
    // interval to measure yet: this reading takes its base.
    reader_.forgetBases(static_cast<Need>(~static_cast<unsigned>(lastNeeds_ | toppedUp_)));
    const LiveReading reading = reader_.read(now);
    ++readings_;
    lastNeeds_ = now;
    toppedUp_ = Need::nothing;
    latest_ = reading;
    deliver(reading);
}

void LiveSampler::deliver(const LiveReading& reading)
{
    // A listener may subscribe or end a subscription (its own or another's) while
    // it hears: each hears only while still subscribed.
    for (const auto& subscriber : std::vector<Subscriber>(subscribers_)) {
        const bool still = std::any_of(subscribers_.begin(), subscribers_.end(),
                                       [&subscriber](const Subscriber& s) { return s.id == subscriber.id; });
        if (still) {
            (*subscriber.listener)(reading);
        }
    }
}

// The moved-from handle is left with a null sampler, so its destructor unsubscribes nothing.
LiveSampler::Subscription::Subscription(Subscription&& other) noexcept
    : sampler_(std::exchange(other.sampler_, nullptr)), id_(other.id_)
{
}

LiveSampler::Subscription& LiveSampler::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // Resetting first ends the subscription this handle already held before it takes over the
        // other's.
        reset();
        sampler_ = std::exchange(other.sampler_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

LiveSampler::Subscription::~Subscription()
{
    reset();
}

void LiveSampler::Subscription::reset()
{
    if (sampler_ != nullptr) {
        // sampler_ is cleared before unsubscribe runs, so a reset re-entered from inside it cannot
        // unsubscribe twice.
        std::exchange(sampler_, nullptr)->unsubscribe(id_);
    }
}

} // namespace vantrel::metrics
