#pragma once
// The user's choice whether usage events leave the machine (`vantrelmenu ui
// usage-events on|off`), as the running agent follows it: read at start and
// again at every settings-changed notification, so a change stops or resumes
// the very next report. Reports come from any thread (a memory release ends on
// a worker), hence the atomic.

#include "panel/OpenCommandURL.h"

#include <atomic>
#include <memory>

namespace vantrel {
namespace os {
class DistributedNotificationObserver;
} // namespace os

class UsageEventSwitch {
public:
    UsageEventSwitch();
    ~UsageEventSwitch();
    UsageEventSwitch(const UsageEventSwitch&) = delete;
    UsageEventSwitch& operator=(const UsageEventSwitch&) = delete;

    bool isOn() const;

    // A report that hands each event on to `report` only while the switch is on;
    // switched off, nothing of the event is built or sent. Stays valid after the
    // switch is gone (it then keeps the last state).
    panel::UsageEventReport gated(panel::UsageEventReport report) const;

private:
    std::shared_ptr<std::atomic<bool>> on_;
    std::unique_ptr<os::DistributedNotificationObserver> settingsObserver_;
};

} // namespace vantrel
