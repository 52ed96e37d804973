#pragma once

#include "oslinux/dispatch/Dispatch.h"

#include <functional>

namespace vantrel::figures {

// Seconds on the dispatcher's monotonic clock, which counts the time the machine
// was suspended (a virtual clock in tests): what the samplers and the history
// measure intervals with, unless a test hands them a clock of its own. Without a
// dispatcher (a command that runs none), the same boot clock.
inline std::function<double()> steadyClock()
{
    return
        [] { return dispatch::isInstalled() ? dispatch::current().monotonicSeconds() : dispatch::bootClockSeconds(); };
}

} // namespace vantrel::figures
