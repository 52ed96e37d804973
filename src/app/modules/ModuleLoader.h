#pragma once
// Loads one of the program's modules (see ModuleEntries.h) and returns its
// table, or prints why it could not and returns nullptr. A module loads once
// per process and stays loaded until the process ends.

#include "app/modules/ModuleEntries.h"

#include <filesystem>

namespace vantrel::modules {

// The module's path: the program's real folder (symbolic links resolved),
// then moduleFolder. Never the current folder or a path from the environment.
std::filesystem::path modulePath(const char* file);

const DesktopModule* desktopModule();
const CommandsModule* commandsModule();
const EventsModule* eventsModule();

} // namespace vantrel::modules
