// The agent's entry point. With a command it does that headless job and exits;
// without one it runs as the desktop agent, which lives in a module of its own
// so that no command pays for loading Qt's GUI libraries.

#include "app/CommandLine.h"
#include "app/modules/ModuleLoader.h"
#include "oslinux/files/FileSizeLimit.h"

#include <string_view>

int main(int argc, char** argv)
{
    // Before any thread: a write past `ulimit -f` then fails like one on a full disk.
    vantrel::os::ignoreFileSizeLimitSignal();
    if (argc == 2 && std::string_view(argv[1]) == vantrel::modules::usageEventCourierArgument) {
        const auto* events = vantrel::modules::eventsModule();
        return events != nullptr ? events->postUsageEvents() : 1;
    }
    if (argc <= 1) {
        const auto* desktop = vantrel::modules::desktopModule();
        return desktop != nullptr ? desktop->runDesktopAgent(argc, argv) : 1;
    }
    return vantrel::cli::runCommandLine(argc, argv);
}
