/*
 * Keeps one process-wide pointer to the installed dispatcher, which ScopedDispatcher swaps in and
 * later puts back, and which current() and isInstalled() read. The same file supplies the
 * boot-clock reading behind the default monotonicSeconds() and the wrapper that keeps exceptions
 * from leaving background work. Scopes nest: each one remembers the pointer it replaced, so they
 * should end in reverse order.
 */
#include "oslinux/dispatch/Dispatch.h"

#include "oslinux/logging/SystemLog.h"

#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace vantrel::dispatch {
namespace {

std::atomic<Dispatcher*>& installed()
{
    static std::atomic<Dispatcher*> dispatcher{nullptr};
    return dispatcher;
}

} // namespace

double bootClockSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    // For example, tv_sec 12 and tv_nsec 500000000 give 12.5 seconds.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Dispatcher::monotonicSeconds() const
{
    return bootClockSeconds();
}

void runContained(std::string_view where, const Block& block) noexcept
{
    std::string failure;
    try {
        block();
        return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "an exception that is not a std::exception";
    }
    // Building and writing the message can itself throw, for instance on allocation, and the
    // function is noexcept.
    try {
        os::writeSystemLog("vantrelmenu", os::SystemLogPriority::error,
                           "Work on " + std::string(where) + " failed and was abandoned: " + failure);
    } catch (...) {
        // Out of memory for the message: the work is abandoned all the same.
    }
}

Dispatcher& current()
{
    Dispatcher* dispatcher = installed().load(std::memory_order_acquire);
    if (dispatcher == nullptr) {
        // This stops the process at once rather than throwing, so the error cannot be swallowed by
        // runContained.
        std::fputs("vantrelmenu: work was scheduled before a dispatcher was installed\n", stderr);
        std::abort();
    }
    return *dispatcher;
}

bool isInstalled()
{
    return installed().load(std::memory_order_acquire) != nullptr;
}

ScopedDispatcher::ScopedDispatcher(Dispatcher& dispatcher)
    : previous_(installed().exchange(&dispatcher, std::memory_order_acq_rel))
{
}

ScopedDispatcher::~ScopedDispatcher()
{
    // The pointer goes back to the one this scope replaced, not to null, so an outer scope's
    // dispatcher returns when an inner one ends.
    installed().store(previous_, std::memory_order_release);
}

} // namespace vantrel::dispatch
