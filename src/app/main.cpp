// The agent's entry point. With a command it does that headless job and exits;
// without one it runs as the desktop agent.

#include "app/CommandLine.h"
#include "app/DesktopAgent.h"
#include "oslinux/files/FileSizeLimit.h"

int main(int argc, char** argv)
{
    // Before any thread: a write past `ulimit -f` then fails like one on a full disk.
    vantrel::os::ignoreFileSizeLimitSignal();
    if (argc <= 1) {
        return vantrel::runDesktopAgent(argc, argv);
    }
    return vantrel::cli::runCommandLine(argc, argv);
}
