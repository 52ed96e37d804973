#pragma once
// The agent's own switches, beside the UI kit's choices in the agent's settings
// file (<config folder>/com.corvish.vantrelmenu.conf, INI, group [General]):
//   ShowLiveIcon      true: the tray icon draws CPU load and used memory; default false
//   LowSpaceReminder  true: a notification when the home folder's drive runs low; default true
//   PopoverPosition   where the popover opens when the tray does not say where the
//                     icon is: auto (default), top-left, top-right, bottom-left, bottom-right
// Every read opens the file afresh; a change made by `vantrelmenu ui` reaches a
// running agent through the settings-changed notification below.

#include "app/PopoverPlacement.h"

#include <string_view>

namespace vantrel {

struct AgentSettings {
    static bool showLiveIcon();
    static void setShowLiveIcon(bool on);

    static bool lowSpaceReminder();
    static void setLowSpaceReminder(bool on);

    // Read at every show: a change reaches a running agent at the next press.
    static PopoverPosition popoverPosition();
    static void setPopoverPosition(PopoverPosition position);
};

// Sent on the session bus (as a distributed notification) after a change, so a
// running agent reads its switches again; a bus match rule keeps every other
// notification away from it.
inline constexpr std::string_view settingsChangedNotificationName = "com.corvish.vantrelmenu.SettingsChanged";
inline constexpr std::string_view settingsChangedNotificationObject = "com.corvish.vantrelmenu";

} // namespace vantrel
