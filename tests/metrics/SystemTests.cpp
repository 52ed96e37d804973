// CPU load: the interval arithmetic, and the samples taken from /proc/stat.

#include "metrics/System.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using vantrel::metrics::CPUUsage;
using vantrel::metrics::cpuUsageBetween;
using vantrel::metrics::System;
using vantrel::os::CpuTimes;

namespace {

// Sets only the four fields the shares use; every other field keeps CpuTimes' default.
CpuTimes ticks(std::uint64_t user, std::uint64_t system, std::uint64_t idle, std::uint64_t nice)
{
    CpuTimes times;
    times.user = user;
    times.system = system;
    times.idle = idle;
    times.nice = nice;
    return times;
}

// The idle share's counter: idle and iowait.
std::uint64_t idleTicks(const CpuTimes& times)
{
    return times.idle + times.iowait;
}

// True only when every one of the four shares is NaN, which is how an interval that cannot be
// measured comes out.
bool allNaN(const CPUUsage& usage)
{
    return std::isnan(usage.system) && std::isnan(usage.user) && std::isnan(usage.idle) && std::isnan(usage.nice);
}

// A /proc/stat whose aggregate line is "cpu  user nice system idle iowait irq softirq steal".
std::string statFile(int user, int nice, int system, int idle, int iowait, int irq, int softirq, int steal)
{
    // Two trailing zeros complete the aggregate line, and a per-CPU line and a btime line follow
    // it.
    return "cpu  " + std::to_string(user) + " " + std::to_string(nice) + " " + std::to_string(system) + " " +
           std::to_string(idle) + " " + std::to_string(iowait) + " " + std::to_string(irq) + " " +
           std::to_string(softirq) + " " + std::to_string(steal) + " 0 0\ncpu0 1 2 3 4\nbtime 1\n";
}

} // namespace

TEST(CPUUsage, IntervalSharesInTheOrderSystemUserIdleNice)
{
    struct Case {
        CpuTimes previous, current;
        CPUUsage expected;
    };
    // Expected shares are listed as system, user, idle, nice. In the second case user grows by 3,
    // system by 1 and idle by 16, 20 ticks in all: 15 % user, 5 % system, 80 % idle. In the last
    // case each field grows by 7 of 28 ticks, so each share is 25 %.
    const Case cases[] = {
        {ticks(0, 0, 0, 0), ticks(300, 100, 1600, 0), {5.0, 15.0, 80.0, 0.0}}, // a new System: since boot
        {ticks(300, 100, 1600, 0), ticks(303, 101, 1616, 0), {5.0, 15.0, 80.0, 0.0}},
        {ticks(10, 10, 10, 10), ticks(10, 10, 30, 10), {0.0, 0.0, 100.0, 0.0}}, // wholly idle
        {ticks(1, 2, 3, 4), ticks(8, 9, 10, 11), {25.0, 25.0, 25.0, 25.0}},
    };
    for (const auto& c : cases) {
        const CPUUsage usage = cpuUsageBetween(c.previous, c.current);
        EXPECT_DOUBLE_EQ(usage.system, c.expected.system);
        EXPECT_DOUBLE_EQ(usage.user, c.expected.user);
        EXPECT_DOUBLE_EQ(usage.idle, c.expected.idle);
        EXPECT_DOUBLE_EQ(usage.nice, c.expected.nice);
        // The four shares divide one total, so they sum to 100.
        EXPECT_NEAR(usage.system + usage.user + usage.idle + usage.nice, 100.0, 1e-9);
    }
}

TEST(CPUUsage, NoTickOrACounterGoingBackwardsGivesNaN)
{
    // Equal counters leave no ticks to divide by. In the second call user falls from 500 to 100.
    EXPECT_TRUE(allNaN(cpuUsageBetween(ticks(5, 5, 5, 5), ticks(5, 5, 5, 5))));
    EXPECT_TRUE(allNaN(cpuUsageBetween(ticks(500, 5, 5, 5), ticks(100, 6, 6, 6))));
}

TEST(CPUUsage, SamplesFoldIrqIntoSystemAndIowaitIntoIdleAndLeaveStealOut)
{
    vantrel::testing::TemporaryFolder root;
    // With irq and softirq folded in, system is 50+25+25 = 100 and idle is 1000+200 = 1200. With
    // user at 200 that makes 1500 ticks, and steal's 999 is not among them.
    root.write("proc/stat", statFile(200, 0, 50, 1000, 200, 25, 25, 999));
    vantrel::os::ScopedRoots roots({.system = root.path()});

    System system;
    const CPUUsage sinceBoot = system.sampleCPUUsage();
    EXPECT_DOUBLE_EQ(sinceBoot.user, 200.0 / 1500.0 * 100.0);
    EXPECT_DOUBLE_EQ(sinceBoot.system, 100.0 / 1500.0 * 100.0);
    EXPECT_EQ(idleTicks(system.loadPrevious), 1200u);

    // User grows by 3, system by 1 (softirq 25 to 26) and idle by 16 (14 idle, 2 iowait): 20
    // ticks, giving 15/5/80 %, while steal's jump of 4001 is ignored.
    root.write("proc/stat", statFile(203, 0, 50, 1014, 202, 0 + 25, 1 + 25, 5000));
    const CPUUsage interval = system.sampleCPUUsage();
    EXPECT_DOUBLE_EQ(interval.user, 15.0);
    EXPECT_DOUBLE_EQ(interval.system, 5.0);
    EXPECT_DOUBLE_EQ(interval.idle, 80.0);

    // Same counters again: no tick, NaN, and the counters are still taken.
    EXPECT_TRUE(allNaN(system.sampleCPUUsage()));
    EXPECT_EQ(system.loadPrevious.user, 203u);

    // Counters reset (a restored machine): no reading for that interval, then measured from there.
    root.write("proc/stat", statFile(10, 0, 10, 100, 0, 0, 0, 0));
    // User falls from 203 to 10, so this interval cannot be measured.
    EXPECT_TRUE(allNaN(system.sampleCPUUsage()));
    root.write("proc/stat", statFile(13, 0, 11, 116, 0, 0, 0, 0));
    // Grows by 3, 1 and 16 over the reset values, giving 15 % user again.
    EXPECT_DOUBLE_EQ(system.sampleCPUUsage().user, 15.0);
}

TEST(CPUUsage, AFailedReadGivesNaNAndKeepsThePreviousCounters)
{
    vantrel::testing::TemporaryFolder root;
    root.write("proc/stat", statFile(300, 0, 100, 1600, 0, 0, 0, 0));
    vantrel::os::ScopedRoots roots({.system = root.path()});
    System system;
    system.sampleCPUUsage();

    root.write("proc/stat", "cpu  garbage\n");
    EXPECT_TRUE(allNaN(system.sampleCPUUsage()));
    EXPECT_EQ(system.loadPrevious.user, 300u);

    // Measured against 300/100/1600, kept through the failed read: 3 of 20 ticks, 15 % user.
    root.write("proc/stat", statFile(303, 0, 101, 1616, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(system.sampleCPUUsage().user, 15.0);
}
