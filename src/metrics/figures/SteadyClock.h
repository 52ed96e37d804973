#pragma once

#include <chrono>
#include <functional>

namespace vantrel::figures {

// Seconds on the monotonic clock: what the samplers and the history measure
// intervals with, unless a test hands them a clock of its own.
inline std::function<double()> steadyClock()
{
    return [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
}

} // namespace vantrel::figures
