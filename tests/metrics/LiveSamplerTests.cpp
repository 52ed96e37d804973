// The agent's one heartbeat: one reading per tick for every subscriber, only
// what they need, and no timer while nobody needs a figure.

#include "metrics/LiveSampler.h"
#include "oslinux/dispatch/VirtualDispatcher.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/ProcStat.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vantrel::metrics {
namespace {

std::string netDev(std::uint64_t received, std::uint64_t sent)
{
    return "Inter-|   Receive                                                |  Transmit\n"
           " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls "
           "carrier compressed\n"
           "  eth0: " +
           std::to_string(received) + " 10 0 0 0 0 0 0 " + std::to_string(sent) + " 10 0 0 0 0 0 0\n";
}

// /proc/stat with the aggregate and two processors: busy and idle ticks of each.
std::string stat(std::uint64_t busy0, std::uint64_t idle0, std::uint64_t busy1, std::uint64_t idle1)
{
    const auto line = [](const std::string& name, std::uint64_t busy, std::uint64_t idle) {
        // user, nice, system, idle, iowait, irq, softirq, steal: busy split over
        // user, nice, system, irq and softirq; idle over idle and iowait; steal left out.
        return name + " " + std::to_string(busy - 4) + " 1 1 " + std::to_string(idle - 1) + " 1 1 1 99 0 0\n";
    };
    return line("cpu ", busy0 + busy1, idle0 + idle1) + line("cpu0", busy0, idle0) + line("cpu1", busy1, idle1) +
           "intr 1 2 3\nbtime 1700000000\n";
}

class Sampler : public ::testing::Test {
protected:
    Sampler()
    {
        root_.write("proc/stat", stat(10, 90, 50, 50));
        root_.write("proc/meminfo", "MemTotal: 16000000 kB\nMemFree: 8000000 kB\nMemAvailable: 10000000 kB\n");
        root_.write("proc/net/dev", netDev(10000, 20000));
        root_.write("sys/class/net/eth0/flags", "0x1003\n");
    }

    testing::TemporaryFolder root_;
    os::ScopedRoots roots_{{.system = root_.path()}};
    dispatch::VirtualDispatcher dispatcher_;
    dispatch::ScopedDispatcher installed_{dispatcher_};
    LiveSampler sampler_;
};

TEST_F(Sampler, OneReadingPerTickReachesEverySubscriber)
{
    std::vector<const LiveReading*> panel, meter, watcher;
    std::vector<LiveReading> kept;
    kept.reserve(16);
    const auto into = [&kept](std::vector<const LiveReading*>& heard) {
        return [&kept, &heard](const LiveReading& reading) {
            // The same reading: one copy per tick is enough to tell them apart.
            if (kept.empty() || kept.back().time != reading.time || kept.back().taken != reading.taken) {
                kept.push_back(reading);
            }
            heard.push_back(&kept.back());
        };
    };
    auto watching = sampler_.subscribe(Need::nothing, into(watcher));
    auto refresh = sampler_.subscribe(Need::cpuLoad | Need::memory, into(panel), true);
    auto rates = sampler_.subscribe(Need::network, into(meter), true);
    EXPECT_EQ(sampler_.readings(), 2u); // the one that started the timer, the meter's base
    EXPECT_EQ(dispatcher_.pendingCount(), 1u);

    root_.write("proc/net/dev", netDev(12048, 20000));
    dispatcher_.advance(3 * LiveSampler::interval);
    EXPECT_EQ(sampler_.readings(), 5u);
    ASSERT_EQ(panel.size(), 4u);
    ASSERT_EQ(meter.size(), 4u);
    ASSERT_EQ(watcher.size(), 4u); // the starting reading and three ticks
    for (std::size_t tick = 1; tick <= 3; ++tick) {
        EXPECT_EQ(panel[tick], meter[tick]);
        EXPECT_EQ(panel[tick], watcher[tick]);
        EXPECT_EQ(panel[tick]->taken, Need::cpuLoad | Need::memory | Need::network);
    }
    EXPECT_EQ(meter[1]->downloadRate, 1024.0);
    ASSERT_EQ(meter[1]->interfaces.size(), 1u);
    EXPECT_EQ(meter[1]->interfaces[0].name, "eth0");
    EXPECT_EQ(meter[1]->interfaces[0].downloadRate, 1024.0);
    EXPECT_EQ(meter[2]->downloadRate, 0.0);
    EXPECT_EQ(panel[1]->memory.used, panel[3]->memory.used);
}

TEST_F(Sampler, ReadsOnlyWhatItsSubscribersNeedAndNothingWithoutThem)
{
    int heard = 0;
    auto watching = sampler_.subscribe(Need::nothing, [&heard](const LiveReading&) { ++heard; });
    dispatcher_.advance(60.0);
    EXPECT_FALSE(sampler_.isRunning());
    EXPECT_EQ(sampler_.readings(), 0u);
    EXPECT_EQ(heard, 0);

    LiveReading last;
    auto icon = sampler_.subscribe(Need::cpuLoad, [&last](const LiveReading& reading) { last = reading; });
    dispatcher_.advance(LiveSampler::interval);
    EXPECT_EQ(last.taken, Need::cpuLoad);
    EXPECT_TRUE(std::isnan(last.memory.used));
    EXPECT_TRUE(std::isnan(last.downloadRate));
    EXPECT_TRUE(last.coreLoads.empty());

    // Each processor's load, by the machine's busy/idle rule, once a card asks.
    auto card = sampler_.subscribe(
        Need::coreLoads, [](const LiveReading&) {}, true);
    root_.write("proc/stat", stat(10 + 25, 90 + 75, 50 + 100, 50));
    dispatcher_.advance(LiveSampler::interval);
    EXPECT_EQ(last.coreLoads, (std::vector<double>{25.0, 100.0}));
    EXPECT_DOUBLE_EQ(last.cpuLoad, 62.5);

    // The last subscriber that needs a figure gone, the timer goes with it.
    card.reset();
    icon.reset();
    EXPECT_FALSE(sampler_.isRunning());
    const auto readings = sampler_.readings();
    const int heardThen = heard;
    dispatcher_.advance(60.0);
    EXPECT_EQ(dispatcher_.pendingCount(), 0u);
    EXPECT_EQ(sampler_.readings(), readings);
    EXPECT_EQ(heard, heardThen);
}

// A subscriber may end its own subscription, or another's, while it hears.
TEST_F(Sampler, ListenersMayUnsubscribeWhileTheyHear)
{
    LiveSampler::Subscription first, second;
    int secondHeard = 0;
    first = sampler_.subscribe(Need::cpuLoad, [&](const LiveReading&) {
        first.reset();
        second.reset();
    });
    second = sampler_.subscribe(Need::memory, [&](const LiveReading&) { ++secondHeard; });
    dispatcher_.advance(LiveSampler::interval);
    EXPECT_EQ(secondHeard, 0);
    EXPECT_FALSE(sampler_.isRunning());
}

TEST(ProcStat, OneParserForTheAggregateAndEachProcessor)
{
    os::StatTimes times;
    os::parseStatTimes("cpu  1 2 3 4 5 6 7 8 9 10\ncpu0 1 0 0 1\ncpu1 2 0 0 2 0\nintr 5\ncpu9 9 9 9 9\n", true, times);
    ASSERT_TRUE(times.total.has_value());
    EXPECT_EQ(times.total->guestNice, 10u);
    ASSERT_EQ(times.cores.size(), 2u); // a "cpu" name after the processors' block is no processor
    EXPECT_EQ(times.cores[1].user, 2u);
    EXPECT_EQ(times.cores[1].idle, 2u);

    os::parseStatTimes("cpu  1 2 3 4\ncpu0 1 0 0 1\n", false, times);
    EXPECT_TRUE(times.cores.empty());
    os::parseStatTimes("cpu0 1 0 0 1\n", true, times);
    EXPECT_FALSE(times.total.has_value());
    os::parseStatTimes("cpu  1 2 3\n", true, times);
    EXPECT_FALSE(times.total.has_value()); // fewer than four counters
}

} // namespace
} // namespace vantrel::metrics
