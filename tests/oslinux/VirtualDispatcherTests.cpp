/*
 * Tests the virtual dispatcher, whose clock moves only when advance is called. Timers, delayed
 * blocks and queued work run inside advance, ordered by due time and then by queue order. Each
 * test checks tick counts against the interval arithmetic, and checks how invalidating a timer or
 * firing it early changes later runs.
 */
#include "oslinux/dispatch/VirtualDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vantrel::dispatch::Timer;
using vantrel::dispatch::VirtualDispatcher;

TEST(VirtualDispatcher, RepeatingTimerTicksOncePerIntervalAndStopsWhenInvalidated)
{
    VirtualDispatcher dispatcher;
    int ticks = 0;
    auto timer = dispatcher.scheduledTimer(2.0, true, [&](Timer&) { ++ticks; });

    dispatcher.advance(1.999);
    EXPECT_EQ(ticks, 0);
    dispatcher.advance(10.0 - 1.999);
    // The total is now 10 s, which passes the 2, 4, 6, 8 and 10 s marks, so there are five ticks
    // and the tick at exactly 10 s counts.
    EXPECT_EQ(ticks, 5);

    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    dispatcher.advance(100.0);
    EXPECT_EQ(ticks, 5);
}

TEST(VirtualDispatcher, TimerInvalidatedFromItsOwnBlockNeverRunsAgain)
{
    VirtualDispatcher dispatcher;
    int ticks = 0;
    auto timer = dispatcher.scheduledTimer(0.5, true, [&](Timer& self) {
        if (++ticks == 3) {
            self.invalidate();
        }
    });
    // Ticks fall at 0.5, 1.0 and 1.5 s; the third invalidates the timer, so none of the remaining
    // 17 marks up to 10 s runs.
    dispatcher.advance(10.0);
    EXPECT_EQ(ticks, 3);
}

TEST(VirtualDispatcher, OneShotTimerFiresOnceAndFireRunsItEarly)
{
    VirtualDispatcher dispatcher;
    int ticks = 0;
    auto timer = dispatcher.scheduledTimer(3.0, false, [&](Timer&) { ++ticks; });
    // fire runs a one-shot timer at once and ends it, so its own 3 s mark never comes.
    timer->fire();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer->isValid());
    dispatcher.advance(5.0);
    EXPECT_EQ(ticks, 1);

    auto repeating = dispatcher.scheduledTimer(1.0, true, [&](Timer&) { ++ticks; });
    repeating->fire(); // firing early leaves a repeating timer on its schedule
    dispatcher.advance(1.0);
    // The one-shot tick, the early fire and the regular 1 s tick make three.
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(repeating->isValid());
}

TEST(VirtualDispatcher, DelayedBlockRunsAtItsTimeAndNotBefore)
{
    VirtualDispatcher dispatcher;
    bool ran = false;
    dispatcher.asyncAfterMain(0.2, [&] { ran = true; });
    dispatcher.advance(0.1999);
    EXPECT_FALSE(ran);
    // 0.1999 plus 0.0001 lands exactly on the 0.2 s due time.
    dispatcher.advance(0.0001);
    EXPECT_TRUE(ran);
}

TEST(VirtualDispatcher, WorkRunsInDueOrderThenInTheOrderItWasQueued)
{
    VirtualDispatcher dispatcher;
    std::vector<std::string> order;
    dispatcher.asyncAfterMain(1.0, [&] { order.push_back("after 1.0"); });
    dispatcher.asyncMain([&] {
        order.push_back("main");
        dispatcher.asyncMain([&] { order.push_back("queued by main"); });
    });
    dispatcher.asyncGlobal([&] { order.push_back("global"); });
    auto timer = dispatcher.scheduledTimer(0.5, false, [&](Timer&) { order.push_back("timer 0.5"); });

    EXPECT_TRUE(order.empty()) << "nothing runs before time is advanced";
    dispatcher.advance(1.0);
    // Immediate work runs first, in queue order. Main work queued while running comes after the
    // global work already queued, and before the 0.5 s timer and the 1.0 s block.
    EXPECT_EQ(order, (std::vector<std::string>{"main", "global", "queued by main", "timer 0.5", "after 1.0"}));
    EXPECT_DOUBLE_EQ(dispatcher.now(), 1.0);
}
