#pragma once
// The low-space reminder as the user sees it: a desktop notification with the
// free space and two actions, "Clean junk files" (the main application's junk
// scan) and "Not now". Its usage events name the reminder, so the event server
// tells them apart from the dashboard's storage button.

#include "oslinux/desktop/DesktopNotifications.h"
#include "oslinux/files/FileSystemProbe.h"
#include "panel/OpenCommandURL.h"

#include <string_view>

namespace vantrel {

inline constexpr const char* cleanJunkFilesActionKey = "clean-junk-files";
inline constexpr const char* notNowActionKey = "not-now";

// The notification server took the reminder.
inline constexpr std::string_view kLowSpaceReminderShowEvent = "LowSpaceReminder:Show";
// "Clean junk files" chosen: reported, then the junk scan's command URL opened.
inline constexpr std::string_view kLowSpaceReminderCleanJunkFilesEvent = "LowSpaceReminder:CleanJunkFiles";
// Dismissed: eventInfo "" for "Not now", "closed" when it closed without an
// action (the user closed it, or it expired).
inline constexpr std::string_view kLowSpaceReminderNotNowEvent = "LowSpaceReminder:NotNow";

os::DesktopNotification lowSpaceNotification(const os::FileSystemFigures& figures);

// Shows it and reports what becomes of it; "Clean junk files" opens the junk
// scan's command URL in workspace.
void showLowSpaceNotification(os::DesktopNotifications& notifications, const os::FileSystemFigures& figures,
                              panel::UsageEventReport reportUsageEvent, panel::Workspace& workspace);

} // namespace vantrel
