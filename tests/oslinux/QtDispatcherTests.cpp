#include "oslinux/dispatch/QtDispatcher.h"
#include "oslinux/dispatch/MainThreadDelivery.h"
#include "oslinux/logging/SystemLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using vantrel::dispatch::QtDispatcher;
using vantrel::dispatch::Timer;

// One short run of the real event loop proves the wiring: a repeating timer, a
// delayed block and global work that hands its result back to the main queue.
TEST(QtDispatcher, TimersAndQueuesRunOnTheRealEventLoop)
{
    int argc = 1;
    char name[] = "oslinux_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QtDispatcher dispatcher;

    int ticks = 0;
    bool delayedRan = false;
    std::atomic<bool> globalOffMain{false};
    bool resultOnMain = false;

    auto timer = dispatcher.scheduledTimer(0.01, true, [&](Timer& self) {
        if (++ticks == 3) {
            self.invalidate();
        }
    });
    dispatcher.asyncAfterMain(0.02, [&] { delayedRan = true; });
    dispatcher.asyncGlobal([&] {
        globalOffMain = !dispatcher.isMainThread();
        dispatcher.asyncMain([&] { resultOnMain = dispatcher.isMainThread(); });
    });

    QElapsedTimer elapsed;
    elapsed.start();
    while ((ticks < 3 || !delayedRan || !resultOnMain) && elapsed.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(delayedRan);
    EXPECT_TRUE(globalOffMain);
    EXPECT_TRUE(resultOnMain);
    EXPECT_TRUE(dispatcher.isMainThread());
}

// A completion called on a worker runs on the main thread, with its own copies
// of arguments that the worker has long thrown away.
TEST(QtDispatcher, CompletionsWrappedForTheMainThreadRunThereWithCopiedArguments)
{
    int argc = 1;
    char name[] = "oslinux_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QtDispatcher dispatcher;
    vantrel::dispatch::ScopedDispatcher installed(dispatcher);

    std::optional<std::string> delivered;
    bool onMain = false;
    std::function<void(bool, const std::string&)> finish =
        vantrel::dispatch::onMainThread([&](bool released, const std::string& amount) {
            onMain = dispatcher.isMainThread();
            delivered = (released ? "released " : "kept ") + amount;
        });
    dispatcher.asyncGlobal([finish] {
        std::string amount = "512.3 MB";
        finish(true, amount);
        amount.assign("overwritten");
    });

    QElapsedTimer elapsed;
    elapsed.start();
    while (!delivered && elapsed.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(delivered, "released 512.3 MB");
    EXPECT_TRUE(onMain);
}

// Work on the global queue that throws is logged and abandoned; the pool and the process go on.
TEST(QtDispatcher, GlobalWorkThatThrowsIsContained)
{
    int argc = 1;
    char name[] = "oslinux_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    std::mutex systemLogMutex;
    std::vector<std::string> systemLog;
    vantrel::os::ScopedSystemLogWriter capture([&](vantrel::os::SystemLogPriority, std::string_view line) {
        std::lock_guard lock(systemLogMutex);
        systemLog.emplace_back(line);
    });
    QtDispatcher dispatcher;
    std::atomic<int> ranAfter{0};
    for (int i = 0; i < 4; ++i) {
        dispatcher.asyncGlobal([] { throw std::runtime_error("a scan's own fault"); });
        dispatcher.asyncGlobal([&] { ++ranAfter; });
    }
    dispatcher.waitForGlobalWork();
    EXPECT_EQ(ranAfter, 4);
    std::lock_guard lock(systemLogMutex);
    ASSERT_EQ(systemLog.size(), 4u);
    EXPECT_NE(systemLog.front().find("a scan's own fault"), std::string::npos) << systemLog.front();
}

// At quit, global work is asked to stop and waited for only so long: work that
// heeds the stop ends at once, work that does not is left behind.
TEST(QtDispatcher, GlobalWorkIsAskedToStopAndWaitedForOnlySoLong)
{
    int argc = 1;
    char name[] = "oslinux_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QtDispatcher dispatcher;

    std::atomic<bool> heedingStarted{false};
    dispatcher.asyncGlobal([&, stop = dispatcher.stopToken()] {
        heedingStarted = true;
        while (!stop.stop_requested()) {
            QThread::usleep(200);
        }
    });
    while (!heedingStarted) {
        QThread::usleep(200);
    }
    dispatcher.requestStop();
    EXPECT_TRUE(dispatcher.waitForGlobalWork(10000));

    std::atomic<bool> release{false};
    dispatcher.asyncGlobal([&] {
        while (!release) {
            QThread::usleep(200);
        }
    });
    EXPECT_FALSE(dispatcher.waitForGlobalWork(50));
    release = true;
    EXPECT_TRUE(dispatcher.waitForGlobalWork(10000));
}
