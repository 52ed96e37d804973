/*
 * Builds the low-space desktop notification from the drive's figures and shows it, turning what
 * becomes of it into usage events. lowSpaceNotification fills in the name, icon, texts and two
 * action keys; showLowSpaceNotification hands that to the notifications service with one callback
 * for whether a server showed it and one for the action chosen. The action callback compares
 * against the same two keys, so the keys set here and the branches below must change together.
 */
#include "app/agent/LowSpaceNotification.h"

#include "Services/identity/AgentIdentifiers.h"
#include "panel/CommandURLs.h"
#include "oslinux/text/ByteCountFormatter.h"
#include "platform/PlinthUITools/PlinthLocalization.h"
#include "reporting/UsageEventNames.h"

#include "Services/LogService.h"

#include <QString>

namespace vantrel {

os::DesktopNotification lowSpaceNotification(const os::FileSystemFigures& figures)
{
    const os::NSByteCountFormatter byte;
    os::DesktopNotification notification;
    notification.applicationName = "VantrelMenu";
    notification.iconName = std::string(identifiers::menuAppBundleIdentifier);
    notification.desktopEntry = std::string(identifiers::menuAppBundleIdentifier);
    notification.summary = plinth::localizedString("menu_low_space_title");
    // The localized body takes two placeholders: the first is filled with the available bytes and
    // the second with the total bytes, both in the byte count formatter's text.
    notification.body = QString::fromStdString(plinth::localizedString("menu_low_space_body"))
                            .arg(QString::fromStdString(byte.stringFromByteCount(figures.availableBytes)),
                                 QString::fromStdString(byte.stringFromByteCount(figures.totalBytes)))
                            .toStdString();
    notification.actions = {{cleanJunkFilesActionKey, plinth::localizedString("menu_low_space_clean_label")},
                            {notNowActionKey, plinth::localizedString("menu_low_space_not_now_label")}};
    return notification;
}

void showLowSpaceNotification(os::DesktopNotifications& notifications, const os::FileSystemFigures& figures,
                              panel::UsageEventReport reportUsageEvent, panel::Workspace& workspace)
{
    notifications.show(
        lowSpaceNotification(figures),
        [reportUsageEvent](bool shown) {
            if (shown) {
                reportUsageEvent(reporting::kLowSpaceReminderShowEvent, "", "");
            } else {
                logInfo("No notification server took the low-space reminder.");
            }
        },
        [reportUsageEvent, &workspace](const std::string& actionKey) {
            if (actionKey == cleanJunkFilesActionKey) {
                panel::openCommandURL(panel::kJunkScanCommandURL, reporting::kLowSpaceReminderCleanJunkFilesEvent,
                                      reportUsageEvent, workspace);
            } else if (actionKey == notNowActionKey) {
                reportUsageEvent(reporting::kLowSpaceReminderNotNowEvent, "", "");
            } else if (actionKey.empty()) {
                reportUsageEvent(reporting::kLowSpaceReminderNotNowEvent, "closed", "");
            }
        });
}

} // namespace vantrel
