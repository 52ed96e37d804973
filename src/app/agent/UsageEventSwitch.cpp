/*
 * Keeps a shared atomic copy of the usage-events setting, seeded from AgentSettings at
 * construction. A distributed notification observer rereads the setting after each settings
 * change. gated() wraps a report so each call checks that atomic first. The wrapper shares
 * ownership of the atomic, so it outlives the switch.
 */
#include "app/agent/UsageEventSwitch.h"

#include "Services/LogService.h"
#include "app/agent/AgentSettings.h"
#include "oslinux/desktop/DistributedNotificationCenter.h"

#include <string>
#include <utility>

namespace vantrel {

UsageEventSwitch::UsageEventSwitch() : on_(std::make_shared<std::atomic<bool>>(AgentSettings::usageEvents()))
{
    settingsObserver_ = std::make_unique<os::DistributedNotificationObserver>(
        std::string(settingsChangedNotificationName), std::string(settingsChangedNotificationObject), [on = on_] {
            const bool now = AgentSettings::usageEvents();
            // exchange returns the old value, so only a real change is logged, not every
            // notification about other settings.
            if (on->exchange(now) != now) {
                logInfo(std::string(now ? "Usage events switched on" : "Usage events switched off"));
            }
        });
}

UsageEventSwitch::~UsageEventSwitch() = default;

bool UsageEventSwitch::isOn() const
{
    return on_->load();
}

panel::UsageEventReport UsageEventSwitch::gated(panel::UsageEventReport report) const
{
    return [on = on_, report = std::move(report)](std::string_view event, std::string_view eventInfo,
                                                  std::string_view eventInfo1) {
        if (on->load()) {
            report(event, eventInfo, eventInfo1);
        }
    };
}

} // namespace vantrel
