#pragma once
// What the desktop agent does beyond its panel, each behind its own switch in
// the agent's settings: the low-space reminder (on unless switched off) and the
// live tray figure (off unless switched on), the history's own recording with
// the panel closed (off unless switched on; the readings taken anyway go into
// the history whatever the switch says), and the figure alerts (off unless
// switched on; they judge the live icon's or the history's ticks, so they speak
// only while one of those runs). Switched off, each schedules
// and reads nothing. A settings-changed notification from `vantrelmenu ui` applies
// a change at once.

#include "metrics/LiveSampler.h"
#include "metrics/figures/FigureHistory.h"
#include "panel/OpenCommandURL.h"

#include <memory>

namespace vantrel {
namespace os {
class DesktopNotifications;
class DistributedNotificationObserver;
} // namespace os
class HistoryRecorder;
class LiveStatusIcon;
class StatusItem;
class LowSpaceReminder;
class AlertWatch;

class DesktopAdditions {
public:
    // reportUsageEvent reports the reminder's "Clean junk files" as the storage button's click.
    // Every reading of sampler goes into history; the live icon and the history
    // switch subscribe to sampler.
    DesktopAdditions(StatusItem& statusItem, bool darkPanel, panel::UsageEventReport reportUsageEvent,
                     figures::FigureHistory& history, metrics::LiveSampler& sampler);
    ~DesktopAdditions();
    DesktopAdditions(const DesktopAdditions&) = delete;
    DesktopAdditions& operator=(const DesktopAdditions&) = delete;

    // Reads the switches and starts or stops each addition to match.
    void applySettings();

private:
    // Hands the alerts to the live icon's ticks, else the history's.
    void connectAlerts();

    StatusItem& statusItem_;
    bool darkPanel_;
    panel::UsageEventReport reportUsageEvent_;
    metrics::LiveSampler& sampler_;
    std::unique_ptr<os::DesktopNotifications> notifications_;
    std::unique_ptr<LowSpaceReminder> lowSpaceReminder_;
    std::unique_ptr<HistoryRecorder> historyRecorder_;
    std::unique_ptr<LiveStatusIcon> liveStatusIcon_;
    std::unique_ptr<os::DesktopNotifications> alertNotifications_;
    std::unique_ptr<AlertWatch> alertWatch_;
    std::unique_ptr<os::DistributedNotificationObserver> settingsObserver_;
};

} // namespace vantrel
