/*
 * Keeps one platform global monitor installed while the token held in monitor lives.
 */
#include "app/agent/EventMonitor.h"

namespace vantrel {

EventMonitor::EventMonitor(GlobalEventMonitors& platform, EventMask eventMask, EventHandler eventHandler)
    : platform_(platform), mask(eventMask), handler(std::move(eventHandler))
{
}

EventMonitor::~EventMonitor()
{
    stop();
}

void EventMonitor::start()
{
    stop();
    // The lambda captures this, so the destructor's stop must drop the token first.
    monitor = platform_.addGlobalMonitor(mask, [this](const std::optional<Event>& event) { handler(event); });
}

void EventMonitor::stop()
{
    monitor.reset();
}

} // namespace vantrel
