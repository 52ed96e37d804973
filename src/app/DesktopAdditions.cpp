#include "app/DesktopAdditions.h"

#include "app/AgentSettings.h"
#include "app/LiveStatusIcon.h"
#include "app/LowSpaceNotification.h"
#include "app/LowSpaceReminder.h"
#include "app/UsageEventWiring.h"
#include "oslinux/desktop/DesktopNotifications.h"
#include "oslinux/desktop/DistributedNotificationCenter.h"
#include "panel/CommandURLs.h"
#include "panel/OpenCommandURL.h"

#include <QSystemTrayIcon>

namespace vantrel {
namespace {

// The dashboard's storage button does the same: the junk scan, reported as its click.
void openJunkScan()
{
    // The reporter may go at once: the worker that builds the record keeps what it needs.
    const UsageEventReporter reporter = agentUsageEventReporter();
    panel::openCommandURL(
        panel::kJunkScanCommandURL, panel::kScanJunkFilesEvent,
        [&reporter](std::string_view event, std::string_view eventInfo, std::string_view eventInfo1) {
            reporter.reportUsageEvent(event, eventInfo, eventInfo1);
        },
        panel::Workspace::sharedWorkspace());
}

} // namespace

DesktopAdditions::DesktopAdditions(QSystemTrayIcon& statusItem, bool darkPanel)
    : statusItem_(statusItem), darkPanel_(darkPanel), notifications_(std::make_unique<os::DesktopNotifications>())
{
    settingsObserver_ = std::make_unique<os::DistributedNotificationObserver>(
        std::string(settingsChangedNotificationName), std::string(settingsChangedNotificationObject),
        [this] { applySettings(); });
    applySettings();
}

DesktopAdditions::~DesktopAdditions() = default;

void DesktopAdditions::applySettings()
{
    if (AgentSettings::lowSpaceReminder()) {
        if (!lowSpaceReminder_) {
            lowSpaceReminder_ = std::make_unique<LowSpaceReminder>(
                LowSpaceReminder::homeFolderQuery(),
                [this](const os::FileSystemFigures& figures) {
                    showLowSpaceNotification(*notifications_, figures, openJunkScan);
                },
                LowSpaceReminder::wallClock());
            lowSpaceReminder_->start();
        }
    } else {
        lowSpaceReminder_.reset();
    }
    if (AgentSettings::showLiveIcon()) {
        if (!liveStatusIcon_) {
            liveStatusIcon_ = std::make_unique<LiveStatusIcon>(statusItem_, darkPanel_, LiveStatusIcon::systemSample());
            liveStatusIcon_->start();
        }
    } else {
        liveStatusIcon_.reset();
    }
}

} // namespace vantrel
