#pragma once
// The agent's one heartbeat. Whatever shows or keeps live figures (the open
// panel and its network meter, a card's details, the live tray icon, the
// history) subscribes for the figures it needs; one timer on the dispatcher
// reads, at each tick, only what the current subscribers need, once, and hands
// that one reading to all of them. With no subscriber that needs a figure there
// is no timer and nothing is read.
//
// Every subscriber shares the one tick of `interval` seconds. The panel's
// refresh, the live icon, the history and the card details all run at 2 s; the
// meter measures at each tick too, and its rates divide the bytes by the time
// that really passed between two readings, so what it shows stays a true rate.

#include "metrics/CPUUsage.h"
#include "metrics/MemoryFigures.h"
#include "metrics/NetworkTotals.h"
#include "oslinux/dispatch/Dispatch.h"
#include "oslinux/kernel/ProcStat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::metrics {

// What a subscriber needs read; combined with |.
enum class Need : unsigned {
    nothing = 0,
    cpuLoad = 1u << 0,   // the machine's busy percent
    coreLoads = 1u << 1, // each processor's busy percent
    memory = 1u << 2,    // one /proc/meminfo reading
    network = 1u << 3,   // the counted interfaces' rates, in sum and one by one
    tick = 1u << 4,      // no figure, only the heartbeat (a reader of its own that wakes with the others)
};
constexpr Need operator|(Need a, Need b)
{
    return static_cast<Need>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr Need operator&(Need a, Need b)
{
    return static_cast<Need>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool has(Need set, Need need)
{
    return (set & need) != Need::nothing;
}

struct InterfaceRate {
    std::string name;
    double downloadRate = 0.0; // bytes per second; NaN before an interval
    double uploadRate = 0.0;
};

// One reading. A figure that was not asked for, or could not be read, is NaN
// (empty for the lists).
struct LiveReading {
    double time = 0.0;          // seconds on the sampler's clock
    Need taken = Need::nothing; // what was read
    double cpuLoad = 0.0;       // percent busy since the previous reading of the counters
    double cpuSeconds = 0.0;    // the time that load covers (long after a pause)
    std::vector<double> coreLoads;
    MemoryFigures memory;
    double downloadRate = 0.0; // bytes per second since the previous tick's network reading
    double uploadRate = 0.0;
    std::vector<InterfaceRate> interfaces;
};

// A reading with nothing taken: every figure NaN.
LiveReading emptyReading(double time);

// The reading half: the kernel files kept open and the previous counters. A CPU
// load covers the time since the previous reading of the counters, however long
// (the first, since boot); network rates need the previous network reading to be
// the one just before, else the reading only takes new base totals, so that a
// pause never comes out as one huge rate.
class FigureReader {
public:
    using Clock = std::function<double()>;
    explicit FigureReader(Clock clock);

    // Reads what needs names into reading (other figures untouched) and marks them taken.
    void readInto(LiveReading& reading, Need needs);
    LiveReading read(Need needs);
    // The next reading of these takes new bases instead of an interval.
    void forgetBases(Need notRead);

private:
    Clock clock_;
    os::ProcStatFile stat_;
    os::StatTimes times_;
    std::optional<os::CpuTimes> previousTotal_;
    double previousCpuTime_ = 0.0;
    std::vector<os::CpuTimes> previousCores_;
    NetworkTotals network_;
    bool networkBaseFresh_ = false; // the previous reading took the network totals
    double previousNetworkTime_ = 0.0;
};

class LiveSampler {
public:
    using Clock = std::function<double()>;
    using Listener = std::function<void(const LiveReading&)>;

    static constexpr double interval = 2.0;

    // The agent's sampler, made on first use; what the panels, the meter, the
    // live icon and the history share.
    static LiveSampler& shared();

    // clock: seconds on a steady clock; by default the dispatcher's (virtual in tests).
    explicit LiveSampler(Clock clock = {});
    ~LiveSampler();
    LiveSampler(const LiveSampler&) = delete;
    LiveSampler& operator=(const LiveSampler&) = delete;

    // Ends its subscription when it goes.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription();
        void reset();
        explicit operator bool() const { return sampler_ != nullptr; }

    private:
        friend class LiveSampler;
        Subscription(LiveSampler* sampler, std::uint64_t id) : sampler_(sampler), id_(id) {}
        LiveSampler* sampler_ = nullptr;
        std::uint64_t id_ = 0;
    };

    // listener hears every reading from the next tick on. With atOnce it also hears
    // one now: the reading that starts the timer when none ran, else the latest
    // tick's, with what it lacked of needs read now for this subscriber alone.
    // Needs of Need::nothing make a watcher: it hears every tick's reading but
    // neither starts the timer nor keeps it running.
    [[nodiscard]] Subscription subscribe(Need needs, Listener listener, bool atOnce = false);

    bool isRunning() const { return timer_ != nullptr; }
    // What the current subscribers need.
    Need needs() const;
    // How many times the kernel's files were read (ticks and readings at subscription).
    std::uint64_t readings() const { return readings_; }

private:
    struct Subscriber {
        std::uint64_t id = 0;
        Need needs = Need::nothing;
        std::shared_ptr<Listener> listener;
    };
    void unsubscribe(std::uint64_t id);
    void tick();
    void deliver(const LiveReading& reading);
    void stopIfUnneeded();

    Clock clock_;
    FigureReader reader_;
    std::vector<Subscriber> subscribers_;
    std::uint64_t nextId_ = 1;
    std::uint64_t readings_ = 0;
    std::optional<LiveReading> latest_;
    Need lastNeeds_ = Need::nothing; // what the previous reading took
    Need toppedUp_ = Need::nothing;  // read for newcomers since
    std::shared_ptr<dispatch::Timer> timer_;
};

} // namespace vantrel::metrics
