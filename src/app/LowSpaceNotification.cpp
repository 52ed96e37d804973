/*
 * Builds the low-space desktop notification from the file-system figures and shows it. When the
 * user chooses "Clean junk files", a given callback runs. Nothing is done for any other action.
 */
#include "app/LowSpaceNotification.h"

#include "Services/identity/AgentIdentifiers.h"
#include "oslinux/text/ByteCountFormatter.h"
#include "platform/PlinthUITools/PlinthLocalization.h"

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
    // The free space fills the localized body's first argument and the total size its second.
    notification.body = QString::fromStdString(plinth::localizedString("menu_low_space_body"))
                            .arg(QString::fromStdString(byte.stringFromByteCount(figures.availableBytes)),
                                 QString::fromStdString(byte.stringFromByteCount(figures.totalBytes)))
                            .toStdString();
    // The action keys come back in the action callback, where only `cleanJunkFilesActionKey` is
    // acted on.
    notification.actions = {{cleanJunkFilesActionKey, plinth::localizedString("menu_low_space_clean_label")},
                            {notNowActionKey, plinth::localizedString("menu_low_space_not_now_label")}};
    return notification;
}

void showLowSpaceNotification(os::DesktopNotifications& notifications, const os::FileSystemFigures& figures,
                              std::function<void()> cleanJunkFiles)
{
    notifications.show(
        lowSpaceNotification(figures),
        [](bool shown) {
            if (!shown) {
                // A reminder that no server took is only logged, not retried.
                logInfo("No notification server took the low-space reminder.");
            }
        },
        [cleanJunkFiles = std::move(cleanJunkFiles)](const std::string& actionKey) {
            // "Not now", or any other key, does nothing. A callback that is empty is skipped too.
            if (actionKey == cleanJunkFilesActionKey && cleanJunkFiles) {
                cleanJunkFiles();
            }
        });
}

} // namespace vantrel
