// The agent's entry point. With a command it does that headless job and exits;
// without one it runs as the desktop agent.

#include "app/CommandLine.h"

int main(int argc, char** argv)
{
    return vantrel::cli::runCommandLine(argc, argv);
}
