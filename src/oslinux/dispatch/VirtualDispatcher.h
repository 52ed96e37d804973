#pragma once
// A dispatcher on a virtual clock, for tests: nothing runs until the test
// advances time, and then exactly the work due by then runs, in due order
// (ties in the order it was scheduled). Global-queue work runs on the same
// thread, at the moment it was queued, so a test sees one deterministic order.

#include "oslinux/dispatch/Dispatch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace vantrel::dispatch {

class VirtualDispatcher final : public Dispatcher {
public:
    VirtualDispatcher();
    ~VirtualDispatcher() override;

    std::shared_ptr<Timer> scheduledTimer(double intervalSeconds, bool repeats, TimerBlock block) override;
    void asyncMain(Block block) override;
    void asyncAfterMain(double delaySeconds, Block block) override;
    void asyncGlobal(Block block) override;
    bool isMainThread() const override { return true; }
    double monotonicSeconds() const override { return now_; }

    // Seconds since the dispatcher was made.
    double now() const { return now_; }
    // Moves the clock forward, running everything due by the new time.
    void advance(double seconds);
    // Moves the clock forward running nothing, as a main thread busy for that
    // long does: what came due meanwhile runs late, at the next advance.
    void stall(double seconds) { now_ += seconds > 0.0 ? seconds : 0.0; }
    // Runs what is due now (queued blocks) without moving the clock.
    void runUntilIdle() { advance(0.0); }
    // How many blocks and timer firings are waiting.
    std::size_t pendingCount() const { return queue_.size(); }

private:
    class VirtualTimer;
    struct Key {
        double due;
        std::uint64_t sequence;
        bool operator<(const Key& other) const
        {
            return due < other.due || (due == other.due && sequence < other.sequence);
        }
    };
    void enqueue(double due, Block block);

    double now_ = 0.0;
    std::uint64_t nextSequence_ = 0;
    std::map<Key, Block> queue_;
};

} // namespace vantrel::dispatch
