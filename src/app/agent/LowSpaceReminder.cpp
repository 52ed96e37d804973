#include "app/agent/LowSpaceReminder.h"

#include "oslinux/files/UserFolders.h"

#include <algorithm>
#include <chrono>

namespace vantrel {
namespace {

constexpr std::int64_t fiveGigabytes = 5'000'000'000;

} // namespace

std::int64_t lowSpaceLimit(std::int64_t totalBytes)
{
    return std::min(totalBytes / 10, fiveGigabytes);
}

struct LowSpaceReminder::State {
    Query query;
    Remind remind;
    Clock clock;
    // Armed: the next reading below the limit reminds. Disarmed by a reminder,
    // armed again by a reading at or above the limit.
    bool armed = true;
    std::optional<double> lastReminder;
    // A reading still out on a worker; the next tick does not queue another.
    bool querying = false;

    void consider(const os::FileSystemFigures& figures)
    {
        if (figures.totalBytes <= 0) {
            return;
        }
        if (figures.availableBytes >= lowSpaceLimit(figures.totalBytes)) {
            armed = true;
            return;
        }
        const double now = clock();
        // A clock set back counts from the new time, not as a day gone by.
        if (lastReminder && now < *lastReminder) {
            lastReminder = now;
        }
        if (!armed && lastReminder && now - *lastReminder < remindAgainAfter) {
            return;
        }
        armed = false;
        lastReminder = now;
        remind(figures);
    }
};

LowSpaceReminder::LowSpaceReminder(Query query, Remind remind, Clock clock)
    : state_(std::make_shared<State>(State{std::move(query), std::move(remind), std::move(clock)}))
{
}

LowSpaceReminder::~LowSpaceReminder()
{
    stop();
}

void LowSpaceReminder::start()
{
    if (timer_) {
        return;
    }
    timer_ = dispatch::current().scheduledTimer(checkInterval, true, [this](dispatch::Timer&) { check(); });
    check();
}

void LowSpaceReminder::stop()
{
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void LowSpaceReminder::check()
{
    if (state_->querying) {
        return;
    }
    state_->querying = true;
    // The worker holds the query alone; the answer reaches the state only if the
    // reminder still exists when it comes back.
    dispatch::current().asyncGlobal([query = state_->query, weak = std::weak_ptr<State>(state_)] {
        auto figures = query();
        dispatch::current().asyncMain([weak, figures] {
            if (const auto state = weak.lock()) {
                state->querying = false;
                if (figures) {
                    state->consider(*figures);
                }
            }
        });
    });
}

LowSpaceReminder::Query LowSpaceReminder::homeFolderQuery()
{
    return [home = os::homeFolder()]() -> std::optional<os::FileSystemFigures> {
        return home ? os::fileSystemFigures(*home) : std::nullopt;
    };
}

LowSpaceReminder::Clock LowSpaceReminder::wallClock()
{
    return [] { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); };
}

} // namespace vantrel
