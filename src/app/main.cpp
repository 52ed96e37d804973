// The agent's entry point. With a command it does that headless job and exits;
// without one it runs as the desktop agent.

#include "app/CommandLine.h"
#include "app/DesktopAgent.h"

int main(int argc, char** argv)
{
    if (argc <= 1) {
        return vantrel::runDesktopAgent(argc, argv);
    }
    return vantrel::cli::runCommandLine(argc, argv);
}
