#pragma once
// The run loop and the work queues, behind one interface. Everything that the
// agent schedules (repeating timers on the main run loop, work for the main
// queue now or after a delay, work for the global worker pool) goes through the
// installed Dispatcher: the Qt event loop in the product, a virtual clock in tests.
//
// Once-only initialisation needs no interface of its own: the shared instances
// are function-local statics, which C++ builds exactly once under concurrent first use.

#include <functional>
#include <memory>
#include <stop_token>
#include <string_view>

namespace vantrel::dispatch {

using Block = std::function<void()>;

class Timer {
public:
    virtual ~Timer() = default;
    // Runs the timer's block now; a one-shot timer is invalid afterwards.
    virtual void fire() = 0;
    // Stops the timer for good; its block never runs again.
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
    virtual double timeInterval() const = 0;
};

using TimerBlock = std::function<void(Timer&)>;

class Dispatcher {
public:
    virtual ~Dispatcher() = default;

    // A timer on the main run loop, first due one interval from now. The run loop
    // keeps it alive until it is invalidated (a one-shot timer: until it has fired).
    virtual std::shared_ptr<Timer> scheduledTimer(double intervalSeconds, bool repeats, TimerBlock block) = 0;

    virtual void asyncMain(Block block) = 0;
    virtual void asyncAfterMain(double delaySeconds, Block block) = 0;
    // A bounded pool of workers; blocks may run in parallel with each other.
    virtual void asyncGlobal(Block block) = 0;

    virtual bool isMainThread() const = 0;

    // Seconds on the monotonic clock from an arbitrary start: what elapsed times
    // are measured with, since a timer's block may run later than it was due.
    // bootClockSeconds() here; a virtual clock answers with its own time.
    virtual double monotonicSeconds() const;

    // Asked for once the program is ending. Long work on the global queue (a scan,
    // a clean) takes the token when it is queued and stops between two steps, so
    // that the exit need not wait for it.
    std::stop_token stopToken() const { return stopping_.get_token(); }
    void requestStop() { stopping_.request_stop(); }

private:
    std::stop_source stopping_;
};

// Seconds since boot, the time suspended included (CLOCK_BOOTTIME). The steady
// clock stops while the machine sleeps, so readings from before a suspend would
// seem to follow those after it at once, and a rate would divide a night's bytes
// by a few seconds.
double bootClockSeconds();

// Runs a block so that nothing it throws goes further: what it threw is written
// to the system log, naming where it ran. Work on the global queue runs this way,
// and so does every thread the agent starts, so that no failure in background
// work ends the process.
void runContained(std::string_view where, const Block& block) noexcept;

// The installed dispatcher. Using it before one is installed is a programming error.
Dispatcher& current();
bool isInstalled();

// Installs a dispatcher for the lifetime of the object (main() and each test).
class ScopedDispatcher {
public:
    explicit ScopedDispatcher(Dispatcher& dispatcher);
    ~ScopedDispatcher();
    ScopedDispatcher(const ScopedDispatcher&) = delete;
    ScopedDispatcher& operator=(const ScopedDispatcher&) = delete;

private:
    Dispatcher* previous_;
};

} // namespace vantrel::dispatch
