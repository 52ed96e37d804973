/*
 * Tests the low-space limit and the reminder's timed checks on a virtual dispatcher whose clock
 * the test advances by hand. The fixture gives the reminder three callbacks in order: a drive
 * query that counts calls and returns whatever `drive` holds, a show callback that records the
 * virtual time of each reminder, and a clock that reads the dispatcher. Each test scripts what a
 * check sees by changing `drive` between ticks, then counts queries and reminders.
 */
#include "app/agent/LowSpaceReminder.h"

#include "oslinux/dispatch/VirtualDispatcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

// Decimal gigabytes, matching the byte figures used in the cases.
constexpr std::int64_t GB = 1'000'000'000;

TEST(LowSpaceReminder, LimitIsTenPercentOrFiveGigabytesWhicheverIsSmaller)
{
    const struct {
        std::int64_t total;
        std::int64_t limit;
    } cases[] = {{1000 * GB, 5 * GB}, {50 * GB, 5 * GB}, {32 * GB, 3'200'000'000}, {0, 0}};
    for (const auto& [total, limit] : cases) {
        EXPECT_EQ(lowSpaceLimit(total), limit) << total;
    }
}

class ReminderOnVirtualClock : public ::testing::Test {
protected:
    dispatch::VirtualDispatcher dispatcher;
    // Installs the virtual dispatcher for the fixture's lifetime; declared after it, so it is
    // built after the dispatcher and destroyed before it.
    dispatch::ScopedDispatcher installed{dispatcher};
    // An empty optional here plays a failed read of the drive.
    std::optional<os::FileSystemFigures> drive = os::FileSystemFigures{100 * GB, 50 * GB};
    int queries = 0;
    std::vector<double> reminders;
    // Declared after `drive`, `queries` and `reminders`, so the callbacks refer to members already
    // constructed.
    LowSpaceReminder reminder{[this] {
                                  ++queries;
                                  return drive;
                              },
                              [this](const os::FileSystemFigures&) { reminders.push_back(dispatcher.now()); },
                              [this] { return dispatcher.now(); }};

    // Changes only the free bytes; the total stays at 100 GB.
    void setFree(std::int64_t bytes) { drive->availableBytes = bytes; }
    void tenMinutes() { dispatcher.advance(LowSpaceReminder::checkInterval); }
};

TEST_F(ReminderOnVirtualClock, ChecksAtLaunchThenEveryTenMinutesWithOneQueryEach)
{
    setFree(4 * GB);
    reminder.start();
    dispatcher.runUntilIdle();
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(reminders.size(), 1u); // already low at launch
    // The next query comes exactly one interval after launch: none at 599 s, one at 600 s.
    dispatcher.advance(599);
    EXPECT_EQ(queries, 1);
    dispatcher.advance(1);
    EXPECT_EQ(queries, 2);
    // After stop an hour passes with no query and nothing left queued.
    reminder.stop();
    dispatcher.advance(3600);
    EXPECT_EQ(queries, 2);
    EXPECT_EQ(dispatcher.pendingCount(), 0u);
}

TEST_F(ReminderOnVirtualClock, RemindsOncePerFallAndAgainOnlyAfterADay)
{
    reminder.start();
    dispatcher.runUntilIdle();
    EXPECT_TRUE(reminders.empty());

    // 5 GB of 100 GB is exactly the limit, min(10 GB, 5 GB), and being equal does not count as
    // low.
    setFree(5 * GB); // at the limit is not below it
    tenMinutes();
    EXPECT_TRUE(reminders.empty());

    setFree(4 * GB);
    tenMinutes();
    ASSERT_EQ(reminders.size(), 1u);
    // Twenty ticks alternating 3 and 4 GB stay below the limit the whole time, so no further
    // reminder comes.
    for (int tick = 0; tick < 20; ++tick) {
        setFree((tick % 2 ? 3 : 4) * GB); // still low, whatever it does below the limit
        tenMinutes();
    }
    EXPECT_EQ(reminders.size(), 1u);

    // Rising to 6 GB re-arms the reminder, so the fall to 2 GB gives the second reminder at once.
    setFree(6 * GB); // rose above the limit...
    tenMinutes();
    setFree(2 * GB); // ...and fell again
    tenMinutes();
    ASSERT_EQ(reminders.size(), 2u);

    // Staying low: the next reminder comes at the first check a day later.
    const double second = reminders.back();
    // The second reminder fell on a check, so this lands on a check one interval short of a day;
    // the next interval reaches the day exactly.
    dispatcher.advance(LowSpaceReminder::remindAgainAfter - LowSpaceReminder::checkInterval);
    EXPECT_EQ(reminders.size(), 2u);
    tenMinutes();
    ASSERT_EQ(reminders.size(), 3u);
    EXPECT_DOUBLE_EQ(reminders.back() - second, LowSpaceReminder::remindAgainAfter);
}

TEST_F(ReminderOnVirtualClock, AnUnreadableDriveNeitherRemindsNorDisarms)
{
    setFree(4 * GB);
    reminder.start();
    dispatcher.runUntilIdle();
    ASSERT_EQ(reminders.size(), 1u);
    // An empty result is skipped: the reminder stays spent, so the 3 GB reading after it is not a
    // new fall.
    drive.reset(); // statvfs failed: the drive stays as last seen
    tenMinutes();
    drive = os::FileSystemFigures{100 * GB, 3 * GB};
    tenMinutes();
    EXPECT_EQ(reminders.size(), 1u);
    // A zero total gives a limit of zero, and no free figure is below zero.
    drive = os::FileSystemFigures{0, 0}; // a file system that reports no size
    tenMinutes();
    EXPECT_EQ(reminders.size(), 1u);
}

} // namespace
} // namespace vantrel
