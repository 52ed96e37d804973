#include "oslinux/dispatch/QtDispatcher.h"

#include "oslinux/dispatch/ThreadHandOff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace vantrel::dispatch {
namespace {

int milliseconds(double seconds)
{
    if (!(seconds > 0.0)) {
        return 0;
    }
    return static_cast<int>(std::min(std::llround(seconds * 1000.0), static_cast<long long>(INT32_MAX)));
}

// Valid timers, held alive the way a run loop holds its timers. Touched only on the main thread.
std::set<std::shared_ptr<Timer>>& liveTimers()
{
    static std::set<std::shared_ptr<Timer>> timers;
    return timers;
}

// The carriers below are made whole before they are handed to Qt and read only
// after they are taken over, so a ThreadSanitizer build sees the hand-over
// (ThreadHandOff.h); Qt's own functor wrappers would be filled after it.

// A block for the main queue, posted as an event to the dispatcher's receiver.
class BlockEvent final : public QEvent {
public:
    explicit BlockEvent(Block block) : QEvent(type()), block_(std::move(block)) {}

    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    void run() { block_(); }

private:
    Block block_;
};

// A block for the global pool; after it, the pool's token, which the waits take over.
class BlockRunnable final : public QRunnable {
public:
    BlockRunnable(Block block, const void* finishedToken) : block_(std::move(block)), finishedToken_(finishedToken) {}

    void run() override
    {
        takeOver(this);
        runContained("the global queue", block_);
        handOver(finishedToken_);
    }

private:
    Block block_;
    const void* finishedToken_;
};

} // namespace

// Runs the blocks posted to the main queue. It lives on the application's thread,
// and blocks still queued when the dispatcher goes go with it.
class QtDispatcher::MainQueue final : public QObject {
public:
    MainQueue() { moveToThread(QCoreApplication::instance()->thread()); }

    bool event(QEvent* event) override
    {
        // Taken over before even its type is read; for any other event it is nothing.
        takeOver(event);
        if (event->type() != BlockEvent::type()) {
            return QObject::event(event);
        }
        static_cast<BlockEvent*>(event)->run();
        return true;
    }
};

class QtDispatcher::QtTimer final : public Timer, public std::enable_shared_from_this<QtTimer> {
public:
    QtTimer(double interval, bool repeats, TimerBlock block)
        : interval_(interval), repeats_(repeats), block_(std::move(block))
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(!repeats);
        timer_.setInterval(std::max(1, milliseconds(interval)));
        QObject::connect(&timer_, &QTimer::timeout, [this] { run(); });
    }

    void start()
    {
        liveTimers().insert(shared_from_this());
        timer_.start();
    }

    void fire() override
    {
        if (isValid()) {
            run();
        }
    }

    void invalidate() override
    {
        if (!valid_) {
            return;
        }
        valid_ = false;
        timer_.stop();
        block_ = nullptr;
        // Erasing may drop the last reference: let it go after this call returns.
        auto self = shared_from_this();
        liveTimers().erase(self);
    }

    bool isValid() const override { return valid_; }
    double timeInterval() const override { return interval_; }

private:
    void run()
    {
        auto keep = shared_from_this();
        auto block = block_;
        if (!repeats_) {
            invalidate();
        }
        if (block) {
            block(*this);
        }
    }

    double interval_;
    bool repeats_;
    bool valid_ = true;
    TimerBlock block_;
    QTimer timer_;
};

QtDispatcher::QtDispatcher() : mainQueue_(std::make_unique<MainQueue>()), pool_(std::make_unique<QThreadPool>())
{
    pool_->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

QtDispatcher::~QtDispatcher()
{
    waitForGlobalWork();
    for (const auto& timer : std::set<std::shared_ptr<Timer>>(liveTimers())) {
        timer->invalidate();
    }
}

std::shared_ptr<Timer> QtDispatcher::scheduledTimer(double intervalSeconds, bool repeats, TimerBlock block)
{
    auto timer = std::make_shared<QtTimer>(intervalSeconds, repeats, std::move(block));
    timer->start();
    return timer;
}

void QtDispatcher::asyncMain(Block block)
{
    auto event = std::make_unique<BlockEvent>(std::move(block));
    handOver(event.get());
    // The event queue owns a posted event and deletes it once delivered.
    QCoreApplication::postEvent(mainQueue_.get(), event.release());
}

void QtDispatcher::asyncAfterMain(double delaySeconds, Block block)
{
    const int delay = milliseconds(delaySeconds);
    if (isMainThread()) {
        QTimer::singleShot(delay, Qt::PreciseTimer, QCoreApplication::instance(), std::move(block));
        return;
    }
    asyncMain([delay, block = std::move(block)]() mutable {
        QTimer::singleShot(delay, Qt::PreciseTimer, QCoreApplication::instance(), std::move(block));
    });
}

void QtDispatcher::asyncGlobal(Block block)
{
    auto runnable = std::make_unique<BlockRunnable>(std::move(block), pool_.get());
    handOver(runnable.get());
    // The pool owns a runnable it was given (autoDelete) and deletes it after its run.
    pool_->start(runnable.release());
}

bool QtDispatcher::isMainThread() const
{
    auto* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

void QtDispatcher::waitForGlobalWork()
{
    pool_->waitForDone();
    takeOver(pool_.get());
}

bool QtDispatcher::waitForGlobalWork(int milliseconds)
{
    const bool done = pool_->waitForDone(milliseconds);
    if (done) {
        takeOver(pool_.get());
    }
    return done;
}

} // namespace vantrel::dispatch
