/*
 * Builds the agent's optional extras and keeps them in step with the settings switches. The
 * constructor makes the shared notification sink and the history recorder up front, then registers
 * a settings-changed observer whose callback reruns applySettings, and applies the switches once.
 * applySettings builds an addition the first time its switch is on and destroys it when the switch
 * goes off, so a call that changes nothing leaves running additions alone. connectAlerts runs at
 * the end of every apply so the alert check hangs on whichever tick source exists after the
 * change.
 */
#include "app/agent/DesktopAdditions.h"

#include "app/agent/AgentSettings.h"
#include "app/agent/FigureAlerts.h"
#include "metrics/figures/SteadyClock.h"
#include "app/agent/HistoryRecorder.h"
#include "app/agent/LiveStatusIcon.h"
#include "app/agent/LowSpaceNotification.h"
#include "app/agent/LowSpaceReminder.h"
#include "oslinux/desktop/DesktopNotifications.h"
#include "oslinux/desktop/DistributedNotificationCenter.h"
#include "panel/OpenCommandURL.h"

#include "app/agent/StatusItem.h"

#include <utility>

namespace vantrel {
DesktopAdditions::DesktopAdditions(StatusItem& statusItem, bool darkPanel, panel::UsageEventReport reportUsageEvent,
                                   figures::FigureHistory& history, metrics::LiveSampler& sampler)
    : statusItem_(statusItem), darkPanel_(darkPanel), reportUsageEvent_(std::move(reportUsageEvent)), sampler_(sampler),
      notifications_(std::make_unique<os::DesktopNotifications>()),
      historyRecorder_(std::make_unique<HistoryRecorder>(history, sampler))
{
    // Built after every member its callback touches; declared last, it is also destroyed first, so
    // no settings callback can run into torn-down additions.
    settingsObserver_ = std::make_unique<os::DistributedNotificationObserver>(
        std::string(settingsChangedNotificationName), std::string(settingsChangedNotificationObject),
        [this] { applySettings(); });
    applySettings();
}

DesktopAdditions::~DesktopAdditions() = default;

void DesktopAdditions::applySettings()
{
    if (AgentSettings::lowSpaceReminder()) {
        // Built only when absent, so a change to another switch does not restart the reminder's
        // schedule.
        if (!lowSpaceReminder_) {
            lowSpaceReminder_ = std::make_unique<LowSpaceReminder>(
                LowSpaceReminder::homeFolderQuery(),
                [this](const os::FileSystemFigures& figures) {
                    showLowSpaceNotification(*notifications_, figures, reportUsageEvent_,
                                             panel::Workspace::sharedWorkspace());
                },
                LowSpaceReminder::wallClock());
            lowSpaceReminder_->start();
        }
    } else {
        lowSpaceReminder_.reset();
    }
    if (AgentSettings::showLiveIcon()) {
        if (!liveStatusIcon_) {
            liveStatusIcon_ =
                std::make_unique<LiveStatusIcon>(statusItem_, darkPanel_, sampler_, LiveStatusIcon::systemFigures());
            liveStatusIcon_->start();
        }
    } else {
        liveStatusIcon_.reset();
    }
    if (AgentSettings::recordHistory()) {
        // The recorder lives as long as this object; the switch only starts or stops it.
        historyRecorder_->start();
    } else {
        historyRecorder_->stop();
    }
    if (AgentSettings::alerts()) {
        if (!alertWatch_) {
            // Made before the watch because the watch's callback dereferences it, and reset after
            // the watch so the watch never outlives it.
            alertNotifications_ = std::make_unique<os::DesktopNotifications>();
            alertWatch_ = std::make_unique<AlertWatch>(
                AlertWatch::systemReadings(),
                [this](const Alert& alert) { showAlertNotification(*alertNotifications_, alert, reportUsageEvent_); },
                figures::steadyClock(), AgentSettings::alertThresholds());
        } else {
            // Already running: only the thresholds are replaced, and the watch object itself is
            // kept.
            alertWatch_->setThresholds(AgentSettings::alertThresholds());
        }
    } else {
        alertWatch_.reset();
        alertNotifications_.reset();
    }
    // Needed even when only the live icon's switch changed, since that moves the alert ticks
    // between the icon and the recorder.
    connectAlerts();
}

void DesktopAdditions::connectAlerts()
{
    const auto judge = [this] {
        if (alertWatch_) {
            alertWatch_->tick();
        }
    };
    if (liveStatusIcon_) {
        // Passing nullptr clears a listener left over from an earlier apply.
        liveStatusIcon_->setTickListener(alertWatch_ ? std::function<void()>(judge) : nullptr);
    }
    // Only one source judges, so each tick is judged once: alerts on with the live icon off hands
    // judge to the recorder; turning the icon on gives it judge and clears the recorder's.
    historyRecorder_->setTickListener(alertWatch_ && !liveStatusIcon_ ? std::function<void()>(judge) : nullptr);
}

} // namespace vantrel
