#pragma once
// The low-space reminder as the user sees it: a desktop notification with the
// free space and two actions, "Clean junk files" (the main application's junk
// scan) and "Not now". Its usage events (reporting/UsageEventNames.h) name the
// reminder, so the event server tells them apart from the dashboard's storage button.

#include "oslinux/desktop/DesktopNotifications.h"
#include "oslinux/files/FileSystemProbe.h"
#include "panel/OpenCommandURL.h"

namespace vantrel {

inline constexpr const char* cleanJunkFilesActionKey = "clean-junk-files";
inline constexpr const char* notNowActionKey = "not-now";

os::DesktopNotification lowSpaceNotification(const os::FileSystemFigures& figures);

// Shows it and reports what becomes of it; "Clean junk files" opens the junk
// scan's command URL in workspace.
void showLowSpaceNotification(os::DesktopNotifications& notifications, const os::FileSystemFigures& figures,
                              panel::UsageEventReport reportUsageEvent, panel::Workspace& workspace);

} // namespace vantrel
