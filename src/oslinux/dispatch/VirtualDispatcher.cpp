#include "oslinux/dispatch/VirtualDispatcher.h"

namespace vantrel::dispatch {

class VirtualDispatcher::VirtualTimer final : public Timer, public std::enable_shared_from_this<VirtualTimer> {
public:
    VirtualTimer(VirtualDispatcher& owner, double interval, bool repeats, TimerBlock block)
        : owner_(owner), interval_(interval), repeats_(repeats), block_(std::move(block))
    {
    }

    void schedule(double due)
    {
        // The queue holds the timer alive while it is valid, as a run loop does.
        owner_.enqueue(due, [self = shared_from_this()] {
            if (self->valid_) {
                self->run(true);
            }
        });
    }

    void fire() override
    {
        if (valid_) {
            run(false);
        }
    }

    void invalidate() override
    {
        valid_ = false;
        block_ = nullptr;
    }

    bool isValid() const override { return valid_; }
    double timeInterval() const override { return interval_; }

private:
    void run(bool fromSchedule)
    {
        auto keep = shared_from_this();
        if (!repeats_) {
            valid_ = false;
        } else if (fromSchedule) {
            // Repeating timers stay on their grid: due at start + n * interval.
            schedule(owner_.now_ + interval_);
        }
        if (block_) {
            auto block = block_;
            block(*this);
        }
        if (!repeats_) {
            block_ = nullptr;
        }
    }

    VirtualDispatcher& owner_;
    double interval_;
    bool repeats_;
    bool valid_ = true;
    TimerBlock block_;
};

VirtualDispatcher::VirtualDispatcher() = default;

VirtualDispatcher::~VirtualDispatcher()
{
    // Blocks may hold timers that hold this dispatcher: drop them before we go.
    auto pending = std::move(queue_);
    pending.clear();
}

std::shared_ptr<Timer> VirtualDispatcher::scheduledTimer(double intervalSeconds, bool repeats, TimerBlock block)
{
    // A non-positive interval would fire without end at one instant; the run loop
    // uses a tiny interval instead, and so do we.
    const double interval = intervalSeconds > 0.0 ? intervalSeconds : 0.0001;
    auto timer = std::make_shared<VirtualTimer>(*this, interval, repeats, std::move(block));
    timer->schedule(now_ + interval);
    return timer;
}

void VirtualDispatcher::asyncMain(Block block)
{
    enqueue(now_, std::move(block));
}

void VirtualDispatcher::asyncAfterMain(double delaySeconds, Block block)
{
    enqueue(now_ + (delaySeconds > 0.0 ? delaySeconds : 0.0), std::move(block));
}

void VirtualDispatcher::asyncGlobal(Block block)
{
    enqueue(now_, std::move(block));
}

void VirtualDispatcher::enqueue(double due, Block block)
{
    queue_.emplace(Key{due, nextSequence_++}, std::move(block));
}

void VirtualDispatcher::advance(double seconds)
{
    const double target = now_ + (seconds > 0.0 ? seconds : 0.0);
    // Compare with a little slack so that 5 x 2.0 s reaches a 10.0 s target exactly.
    constexpr double kSlack = 1e-9;
    while (!queue_.empty() && queue_.begin()->first.due <= target + kSlack) {
        auto next = queue_.extract(queue_.begin());
        if (next.key().due > now_) {
            now_ = next.key().due;
        }
        next.mapped()();
    }
    now_ = target;
}

} // namespace vantrel::dispatch
