#pragma once
// `vantrelmenu` without arguments: the desktop agent, a tray icon and its
// popover, until the main application, the Quit entry or a termination signal
// ends it. Returns the process's exit status: 0, or 1 when no display server
// answers. `usageEventCourier` is the program that posts its usage events
// (UsageEventCourier.h).

#include <filesystem>

namespace vantrel {

int runDesktopAgent(int argc, char** argv, const std::filesystem::path& usageEventCourier);

} // namespace vantrel
