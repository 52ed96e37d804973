#pragma once
// The two shared modules beside the program. The program itself parses the
// command line, prints help, the version and snapshots; what takes in Qt's GUI
// libraries (the desktop agent, `ui`) or Qt Core, the network and the
// maintenance library (report-event, junk, ram) lives in a module that only the
// command needing it loads. Each module exports one C function that returns its
// table of entry points; the table's interface number refuses a module from
// another build of a different shape.

#include "app/modules/CommandRequests.h"

namespace vantrel::modules {

inline constexpr int moduleInterface = 1;

struct DesktopModule {
    int interface = moduleInterface;
    int (*runDesktopAgent)(int argc, char** argv) = nullptr;
    int (*runUIKitCommand)(const cli::UIKitChoice& choice) = nullptr;
};

struct CommandsModule {
    int interface = moduleInterface;
    int (*reportEvent)(const cli::EventRequest& event) = nullptr;
    int (*scanJunk)(bool json) = nullptr;
    int (*cleanJunk)(bool assumeYes) = nullptr;
    int (*releaseMemory)() = nullptr;
};

// Where the modules are, relative to the program's own folder: <prefix>/bin and
// <prefix>/lib/vantrelmenu, in the build tree as after installation.
inline constexpr const char* moduleFolder = "../lib/vantrelmenu";
inline constexpr const char* desktopModuleFile = "vantrelmenu-desktop.so";
inline constexpr const char* desktopModuleEntry = "vantrel_desktop_module";
inline constexpr const char* commandsModuleFile = "vantrelmenu-commands.so";
inline constexpr const char* commandsModuleEntry = "vantrel_commands_module";

} // namespace vantrel::modules
