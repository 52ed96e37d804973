#include "oslinux/dispatch/Dispatch.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace vantrel::dispatch {
namespace {

std::atomic<Dispatcher*>& installed()
{
    static std::atomic<Dispatcher*> dispatcher{nullptr};
    return dispatcher;
}

} // namespace

Dispatcher& current()
{
    Dispatcher* dispatcher = installed().load(std::memory_order_acquire);
    if (dispatcher == nullptr) {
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
    installed().store(previous_, std::memory_order_release);
}

} // namespace vantrel::dispatch
