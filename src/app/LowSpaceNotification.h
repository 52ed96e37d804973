#pragma once
// The low-space reminder as the user sees it: a desktop notification with the
// free space and two actions, "Clean junk files" (the main application's junk
// scan, reported as the dashboard's storage button reports it) and "Not now".

#include "oslinux/desktop/DesktopNotifications.h"
#include "oslinux/files/FileSystemProbe.h"

#include <functional>

namespace vantrel {

inline constexpr const char* cleanJunkFilesActionKey = "clean-junk-files";
inline constexpr const char* notNowActionKey = "not-now";

os::DesktopNotification lowSpaceNotification(const os::FileSystemFigures& figures);

// Shows it; "Clean junk files" runs cleanJunkFiles, anything else does nothing.
void showLowSpaceNotification(os::DesktopNotifications& notifications, const os::FileSystemFigures& figures,
                              std::function<void()> cleanJunkFiles);

} // namespace vantrel
