#pragma once
// The names of the usage events that the agent reports, all in one place: the
// event server's readers count by these texts, so none may change. Names only:
// the panels and the desktop agent report through a UsageEventReport handed to
// them, and include this without linking the upload client.

#include <string_view>

namespace vantrel::reporting {

// A panel (the dashboard or the classic one) is about to appear.
inline constexpr std::string_view kOpenEvent = "MenuAssistant:Open";
// The memory-release button, before the release starts; then its end: eventInfo
// "true" or "false", eventInfo1 the released kilobytes.
inline constexpr std::string_view kCleanRamEvent = "MenuAssistant:CleanRam";
inline constexpr std::string_view kCleanRamResultEvent = "MenuAssistant:CleanRamResult";

// The main application's commands.
inline constexpr std::string_view kScanJunkFilesEvent = "MenuAssistant:ScanJunkFiles";
inline constexpr std::string_view kLaunchMainAppEvent = "MenuAssistant:LaunchMainApp";
inline constexpr std::string_view kOpenAboutEvent = "MenuAssistant:OpenAbout";
inline constexpr std::string_view kOpenFeedbackEvent = "MenuAssistant:OpenFeedback";
inline constexpr std::string_view kOpenPreferenceEvent = "MenuAssistant:OpenPreference";

// The classic panel's junk clean: its start (eventInfo the total in thousands of
// bytes) and its end (the outcome and the clean's message).
inline constexpr std::string_view kCleanJunkFilesEvent = "MenuAssistant:CleanJunkFiles";
inline constexpr std::string_view kCleanJunkFilesResultEvent = "MenuAssistant:CleanJunkFilesResult";

// The low-space reminder: named for the reminder, so the event server tells
// them apart from the dashboard's storage button.
// The notification server took the reminder.
inline constexpr std::string_view kLowSpaceReminderShowEvent = "LowSpaceReminder:Show";
// "Clean junk files" chosen: reported, then the junk scan's command URL opened.
inline constexpr std::string_view kLowSpaceReminderCleanJunkFilesEvent = "LowSpaceReminder:CleanJunkFiles";
// Dismissed: eventInfo "" for "Not now", "closed" when it closed without an
// action (the user closed it, or it expired).
inline constexpr std::string_view kLowSpaceReminderNotNowEvent = "LowSpaceReminder:NotNow";

// An alert told (`vantrelmenu ui alerts`): eventInfo names it ("battery-low",
// "cpu-temperature", "memory-pressure", "storage-full"); named for the alerts,
// apart from the low-space reminder.
inline constexpr std::string_view kFigureAlertShowEvent = "FigureAlert:Show";

} // namespace vantrel::reporting
