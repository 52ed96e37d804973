#include "oslinux/dispatch/QtDispatcher.h"

#include <QCoreApplication>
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

} // namespace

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

QtDispatcher::QtDispatcher() : pool_(std::make_unique<QThreadPool>())
{
    pool_->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

QtDispatcher::~QtDispatcher()
{
    pool_->waitForDone();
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
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(block), Qt::QueuedConnection);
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
    pool_->start([block = std::move(block)] { runContained("the global queue", block); });
}

bool QtDispatcher::isMainThread() const
{
    auto* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

void QtDispatcher::waitForGlobalWork()
{
    pool_->waitForDone();
}

bool QtDispatcher::waitForGlobalWork(int milliseconds)
{
    return pool_->waitForDone(milliseconds);
}

} // namespace vantrel::dispatch
