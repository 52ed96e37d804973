#pragma once
// A reminder before the drive holding the home folder is full: one reading
// (one statvfs) at launch and then every ten minutes, and one reminder each time
// the free space falls below the limit; while it stays below, again only after
// a day.

#include "oslinux/dispatch/Dispatch.h"
#include "oslinux/files/FileSystemProbe.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vantrel {

// 10 % of the drive or 5 GB (decimal, as storage texts count), whichever is smaller.
std::int64_t lowSpaceLimit(std::int64_t totalBytes);

class LowSpaceReminder {
public:
    // Reads the drive's figures; runs on a worker thread, so that a home folder
    // on a dead network server holds a worker, not the agent.
    using Query = std::function<std::optional<os::FileSystemFigures>()>;
    // Shows the reminder; on the main thread.
    using Remind = std::function<void(const os::FileSystemFigures&)>;
    // Seconds on a clock that goes on while the machine sleeps.
    using Clock = std::function<double()>;

    static constexpr double checkInterval = 600.0;
    static constexpr double remindAgainAfter = 86400.0;

    LowSpaceReminder(Query query, Remind remind, Clock clock);
    ~LowSpaceReminder();
    LowSpaceReminder(const LowSpaceReminder&) = delete;
    LowSpaceReminder& operator=(const LowSpaceReminder&) = delete;

    // A reading now, then one every checkInterval on the installed dispatcher.
    void start();
    void stop();
    bool isRunning() const { return timer_ != nullptr; }

    // The query of the product: statvfs of the home folder, named once at start.
    static Query homeFolderQuery();
    static Clock wallClock();

private:
    struct State;
    void check();

    std::shared_ptr<State> state_;
    std::shared_ptr<dispatch::Timer> timer_;
};

} // namespace vantrel
