/*
 * Keeps the desktop-only extras in step with the agent settings: the low-space reminder and the
 * live status icon. The constructor subscribes to the settings-changed notification and then
 * applies the settings at once. Each later notification applies them again. Applying creates and
 * starts a feature when its setting is on and it is not running yet, and destroys it when the
 * setting is off. A feature that is already running is left as it is.
 */
#include "app/DesktopAdditions.h"

#include "app/AgentSettings.h"
#include "app/LiveStatusIcon.h"
#include "app/LowSpaceNotification.h"
#include "app/LowSpaceReminder.h"
#include "oslinux/desktop/DesktopNotifications.h"
#include "oslinux/desktop/DistributedNotificationCenter.h"
#include "panel/CommandURLs.h"
#include "panel/OpenCommandURL.h"

#include "app/StatusItem.h"

#include <utility>

namespace vantrel {
DesktopAdditions::DesktopAdditions(StatusItem& statusItem, bool darkPanel, panel::UsageEventReport reportUsageEvent)
    : statusItem_(statusItem), darkPanel_(darkPanel), reportUsageEvent_(std::move(reportUsageEvent)),
      notifications_(std::make_unique<os::DesktopNotifications>())
{
    settingsObserver_ = std::make_unique<os::DistributedNotificationObserver>(
        std::string(settingsChangedNotificationName), std::string(settingsChangedNotificationObject),
        [this] { applySettings(); });
    // Applied once here, so the features match the settings at startup rather than only after the
    // first change.
    applySettings();
}

DesktopAdditions::~DesktopAdditions() = default;

void DesktopAdditions::applySettings()
{
    if (AgentSettings::lowSpaceReminder()) {
        // A reminder that already exists is kept, so repeated notifications do not restart its
        // clock.
        if (!lowSpaceReminder_) {
            lowSpaceReminder_ = std::make_unique<LowSpaceReminder>(
                LowSpaceReminder::homeFolderQuery(),
                [this](const os::FileSystemFigures& figures) {
                    // The dashboard's storage button does the same: the junk scan, reported as its click.
                    showLowSpaceNotification(*notifications_, figures, [this] {
                        panel::openCommandURL(panel::kJunkScanCommandURL, panel::kScanJunkFilesEvent, reportUsageEvent_,
                                              panel::Workspace::sharedWorkspace());
                    });
                },
                LowSpaceReminder::wallClock());
            lowSpaceReminder_->start();
        }
    } else {
        // Destroying the reminder is how it stops, because there is no separate stop call here.
        lowSpaceReminder_.reset();
    }
    if (AgentSettings::showLiveIcon()) {
        if (!liveStatusIcon_) {
            // The icon is given the dark-panel choice fixed at construction. A settings change
            // does not update that choice.
            liveStatusIcon_ = std::make_unique<LiveStatusIcon>(statusItem_, darkPanel_, LiveStatusIcon::systemSample());
            liveStatusIcon_->start();
        }
    } else {
        liveStatusIcon_.reset();
    }
}

} // namespace vantrel
