#pragma once
// The agent's own switches, beside the UI kit's choices in the agent's settings
// file (<config folder>/com.corvish.vantrelmenu.conf, INI, group [General]):
//   ShowLiveIcon      true: the tray icon draws CPU load and used memory; default false
//   LowSpaceReminder  true: a notification when the home folder's drive runs low; default true
//   RecordHistory     true: the figures' history is recorded while the panel is closed too; default false
//   UsageEvents       true: usage events go to the event server; default true. False
//                     sends nothing at all, from the panels, the reminder or report-event.
//   Alerts            true: a notification when a figure stays past its line; default false
//   AlertBatteryPercent, AlertCpuCelsius, AlertMemoryPressurePercent, AlertStorageUsedPercent
//                     the lines (FigureAlerts.h gives the defaults)
//   PopoverPosition   where the popover opens when the tray does not say where the
//                     icon is: auto (default), top-left, top-right, bottom-left, bottom-right
// Every read opens the file afresh; a change made by `vantrelmenu ui` reaches a
// running agent through the settings-changed notification below. A file that is
// no small regular file (a named pipe, a huge file) is never read: every switch
// keeps its default and nothing can be stored.

#include "app/agent/AlertThresholds.h"
#include "app/agent/PopoverPlacement.h"
#include "oslinux/files/SettingsFileWrite.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

struct AgentSettings {
    // A setter answers none once the switch is on disk, else what stopped it.
    static bool showLiveIcon();
    static std::optional<os::SettingsWriteFailure> setShowLiveIcon(bool on);

    static bool lowSpaceReminder();
    static std::optional<os::SettingsWriteFailure> setLowSpaceReminder(bool on);

    static bool recordHistory();
    static std::optional<os::SettingsWriteFailure> setRecordHistory(bool on);

    static bool usageEvents();
    static std::optional<os::SettingsWriteFailure> setUsageEvents(bool on);

    static bool alerts();
    static std::optional<os::SettingsWriteFailure> setAlerts(bool on);
    // A line that is missing or no number in its range keeps its default.
    static AlertThresholds alertThresholds();
    static std::optional<os::SettingsWriteFailure> setAlertThreshold(AlertKind kind, double value);
    // What is wrong with a settings file that is there but cannot be read:
    // "cannot read the settings file PATH: not a regular file"; none when it can.
    static std::optional<std::string> unreadableFileMessage();

    // Read at every show: a change reaches a running agent at the next press.
    static PopoverPosition popoverPosition();
    static std::optional<os::SettingsWriteFailure> setPopoverPosition(PopoverPosition position);
};

// Sent on the session bus (as a distributed notification) after a change, so a
// running agent reads its switches again; a bus match rule keeps every other
// notification away from it.
inline constexpr std::string_view settingsChangedNotificationName = "com.corvish.vantrelmenu.SettingsChanged";
inline constexpr std::string_view settingsChangedNotificationObject = "com.corvish.vantrelmenu";

} // namespace vantrel
