#pragma once
// The three shared modules beside the program. The program itself parses the
// command line, prints help, the version and snapshots; what takes in Qt's GUI
// libraries (the desktop agent, `ui`), Qt Core and the maintenance library
// (junk, ram) or the network library (report-event, and the desktop agent's
// usage events, which a child of the agent posts) lives in a module that only
// the command needing it loads. Each module exports one C function that returns its
// table of entry points; the table's interface number refuses a module from
// another build of a different shape.

#include "app/modules/CommandRequests.h"

namespace vantrel::modules {

inline constexpr int moduleInterface = 2;

struct DesktopModule {
    int interface = moduleInterface;
    int (*runDesktopAgent)(int argc, char** argv) = nullptr;
    int (*runUIKitCommand)(const cli::UIKitChoice& choice) = nullptr;
};

struct CommandsModule {
    int interface = moduleInterface;
    int (*scanJunk)(bool json) = nullptr;
    int (*cleanJunk)(bool assumeYes) = nullptr;
    int (*releaseMemory)() = nullptr;
};

struct EventsModule {
    int interface = moduleInterface;
    int (*reportEvent)(const cli::EventRequest& event) = nullptr;
    // Posts the usage events the desktop agent writes to standard input, one a
    // line, and says on standard output how many have finished; see
    // UsageEventCourier.h.
    int (*postUsageEvents)() = nullptr;
};

// The hidden argument that starts the program as the agent's usage event courier.
inline constexpr const char* usageEventCourierArgument = "--post-usage-events";

// Where the modules are, relative to the program's own folder: <prefix>/bin and
// <prefix>/lib/vantrelmenu, in the build tree as after installation.
inline constexpr const char* moduleFolder = "../lib/vantrelmenu";
inline constexpr const char* desktopModuleFile = "vantrelmenu-desktop.so";
inline constexpr const char* desktopModuleEntry = "vantrel_desktop_module";
inline constexpr const char* commandsModuleFile = "vantrelmenu-commands.so";
inline constexpr const char* commandsModuleEntry = "vantrel_commands_module";
inline constexpr const char* eventsModuleFile = "vantrelmenu-events.so";
inline constexpr const char* eventsModuleEntry = "vantrel_events_module";

} // namespace vantrel::modules
