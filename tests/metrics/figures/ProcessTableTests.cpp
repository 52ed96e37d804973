/*
 * Checks the ranking of processes by CPU time and by disk transfers, each taken between two tables
 * read a known interval apart. A process whose pid reappears with a different start, or that steps
 * its counters back, is treated as new and left out, and so is one with no earlier reading. A live
 * case forks a child that spins under a set name and reads the real table before and after a
 * pause. It then finds the child among the busiest, and after killing it checks that the child's
 * pid and memory figure are gone.
 */
#include "oslinux/kernel/ProcessTableReader.h"
#include "metrics/figures/CardDetails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel {
namespace {

// At 100 ticks/s over 2 s, 200 ticks make 100%. "busy" goes 100→300, so 100%; "half" goes 0→100,
// so 50%; "init" is 0.5%. Pid 5's start changes from 1 to 2, so its 900 ticks do not count, and
// "born" has no earlier record. With a limit of 2, only busy and half remain. An elapsed time of 0
// gives no ranking.
TEST(ProcessTable, RanksByCPUTimeBetweenTablesAndTakesAReusedPidAsNew)
{
    // `start` tells a reused pid apart from the process that held it before.
    const auto record = [](std::int32_t pid, const char* name, std::uint64_t ticks, std::uint64_t start = 1) {
        return os::ProcessRecord{pid, name, ticks, start, 0};
    };
    const std::vector<os::ProcessRecord> before = {record(1, "init", 10), record(5, "reused", 10),
                                                   record(9, "busy", 100), record(12, "idle", 50),
                                                   record(20, "half", 0)};
    const std::vector<os::ProcessRecord> after = {record(1, "init", 11),   record(5, "newcomer", 900, 2),
                                                  record(9, "busy", 300),  record(12, "idle", 50),
                                                  record(20, "half", 100), record(30, "born", 80)};
    // 2 s at 100 ticks a second: 200 ticks are one processor all the time.
    const auto busiest = figures::busiestProcesses(before, after, 2.0, 100, 2);
    ASSERT_EQ(busiest.size(), 2u);
    EXPECT_EQ(busiest[0].name, "busy");
    EXPECT_DOUBLE_EQ(busiest[0].percent, 100.0);
    EXPECT_EQ(busiest[1].name, "half");
    EXPECT_DOUBLE_EQ(busiest[1].percent, 50.0);
    EXPECT_TRUE(figures::busiestProcesses(before, after, 0.0, 100).empty());
}

TEST(ProcessTable, RanksByDiskTransfersAndLeavesOutAReusedPidAndTheGone)
{
    // Each record is {pid, bytes read, bytes written}. Pid 9 reads 2,097,152 and writes 1,048,576
    // over 2 s, giving 1,048,576 and 524,288 B/s. Pid 1 reads 4096, giving 2048 B/s.
    const std::vector<os::ProcessIORecord> before = {{1, 0, 0}, {5, 9000, 9000}, {9, 0, 0}, {12, 100, 100}, {20, 0, 0}};
    const std::vector<os::ProcessIORecord> after = {{1, 4096, 0},   {5, 10, 10},   {9, 2097152, 1048576},
                                                    {12, 100, 100}, {20, 0, 8192}, {30, 1 << 30, 0}};
    // Pid 20 wrote 8192 bytes but has no name, so it is left out of the ranking.
    const auto name = [](std::int32_t pid) -> std::optional<std::string> {
        if (pid == 20) {
            return std::nullopt; // gone before its name was read
        }
        return "p" + std::to_string(pid);
    };
    // 5 stepped back (a new process under its pid), 12 moved nothing, 30 has no earlier reading.
    const auto busiest = figures::busiestDiskProcesses(before, after, 2.0, name);
    ASSERT_EQ(busiest.size(), 2u);
    EXPECT_EQ(busiest[0].name, "p9");
    EXPECT_DOUBLE_EQ(busiest[0].readRate, 1048576.0);
    EXPECT_DOUBLE_EQ(busiest[0].writeRate, 524288.0);
    EXPECT_EQ(busiest[1].name, "p1");
    EXPECT_DOUBLE_EQ(busiest[1].readRate, 2048.0);
    EXPECT_TRUE(figures::busiestDiskProcesses(before, after, 0.0, name).empty());
}

TEST(ProcessTable, FindsARealChildBurningCPUAndForgetsItWhenItHasGone)
{
    // The child spins forever under the name "vantrel-burner". `volatile` keeps the loop from
    // being optimized away, so it really uses a processor.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_NAME, "vantrel-burner");
        volatile unsigned long spin = 0;
        for (;;) {
            spin = spin + 1;
        }
    }
    os::ProcessTableReader reader;
    std::vector<os::ProcessRecord> before;
    std::vector<os::ProcessRecord> after;
    ASSERT_TRUE(reader.read(before));
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(600)); // time for the child to use some CPU
    ASSERT_TRUE(reader.read(after));
    // The rate is divided by the measured time between the reads, not by the nominal 600 ms sleep.
    const double interval = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Ranked among every process, not only the top few: on a busy build machine
    // a dozen compilers may each use more than the child.
    const auto busiest =
        figures::busiestProcesses(before, after, interval, os::ProcessTableReader::ticksPerSecond(), after.size());
    const auto found = std::find_if(busiest.begin(), busiest.end(), [](const figures::ProcessCPU& process) {
        return process.name == "vantrel-burner";
    });
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_NE(found, busiest.end()) << "the burning child is not among the busiest";
    EXPECT_GT(found->percent, 1.0);   // a loose floor: the machine is shared
    EXPECT_LE(found->percent, 110.0); // one thread, one processor at most

    // Once the child is reaped, a fresh read has no record with its pid and it has no memory
    // figure, while the test's own process still has one.
    ASSERT_TRUE(reader.read(after));
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [child](const auto& r) { return r.pid == child; }));
    EXPECT_EQ(reader.proportionalSetSize(child), std::nullopt);
    EXPECT_TRUE(reader.proportionalSetSize(static_cast<std::int32_t>(::getpid())).has_value());
}

} // namespace
} // namespace vantrel
