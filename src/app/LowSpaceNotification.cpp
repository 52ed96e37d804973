#include "app/LowSpaceNotification.h"

#include "Services/identity/AgentIdentifiers.h"
#include "oslinux/text/ByteCountFormatter.h"

#include "Services/LogService.h"

namespace vantrel {

os::DesktopNotification lowSpaceNotification(const os::FileSystemFigures& figures)
{
    const os::NSByteCountFormatter byte;
    os::DesktopNotification notification;
    notification.applicationName = "VantrelMenu";
    notification.iconName = std::string(identifiers::menuAppBundleIdentifier);
    notification.desktopEntry = std::string(identifiers::menuAppBundleIdentifier);
    notification.summary = "Your disk is almost full";
    notification.body = byte.stringFromByteCount(figures.availableBytes) + " free of " +
                        byte.stringFromByteCount(figures.totalBytes) + " on the drive that holds your home folder.";
    notification.actions = {{cleanJunkFilesActionKey, "Clean junk files"}, {notNowActionKey, "Not now"}};
    return notification;
}

void showLowSpaceNotification(os::DesktopNotifications& notifications, const os::FileSystemFigures& figures,
                              std::function<void()> cleanJunkFiles)
{
    notifications.show(
        lowSpaceNotification(figures),
        [](bool shown) {
            if (!shown) {
                logInfo("No notification server took the low-space reminder.");
            }
        },
        [cleanJunkFiles = std::move(cleanJunkFiles)](const std::string& actionKey) {
            if (actionKey == cleanJunkFilesActionKey && cleanJunkFiles) {
                cleanJunkFiles();
            }
        });
}

} // namespace vantrel
