#pragma once
// The product's dispatcher: the main run loop is the Qt event loop of the
// QCoreApplication's thread; the global queue is a bounded QThreadPool. Blocks
// reach the main queue as events posted to a receiver of the dispatcher's own.

#include "oslinux/dispatch/Dispatch.h"

#include <memory>

class QThreadPool;

namespace vantrel::dispatch {

class QtDispatcher final : public Dispatcher {
public:
    // Needs a QCoreApplication (or a subclass) to exist for as long as it does.
    QtDispatcher();
    ~QtDispatcher() override;

    std::shared_ptr<Timer> scheduledTimer(double intervalSeconds, bool repeats, TimerBlock block) override;
    void asyncMain(Block block) override;
    void asyncAfterMain(double delaySeconds, Block block) override;
    void asyncGlobal(Block block) override;
    bool isMainThread() const override;

    // Waits until the global pool has no work left (used at shutdown and in tests).
    void waitForGlobalWork();
    // The same for at most `milliseconds`; false when work still runs then.
    bool waitForGlobalWork(int milliseconds);

private:
    class QtTimer;
    class MainQueue;
    std::unique_ptr<MainQueue> mainQueue_;
    std::unique_ptr<QThreadPool> pool_;
};

} // namespace vantrel::dispatch
