// The agent's entry point. With a command it does that headless job and exits;
// without one it runs as the desktop agent.

#include "app/DesktopAgent.h"
#include "app/HeadlessCommands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void printUsage(std::FILE* stream)
{
    std::fputs("usage: vantrelmenu [command [arguments]]\n\nWithout a command: the desktop agent (tray icon and "
               "panel).\n\ncommands:\n",
               stream);
    for (const auto& command : vantrel::cli::headlessCommands()) {
        std::fprintf(stream, "  %.*s\n", static_cast<int>(command.usage.size()), command.usage.data());
    }
    std::fputs("  help\n", stream);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        return vantrel::runDesktopAgent(argc, argv);
    }
    const std::string& name = arguments.front();
    if (name == "help" || name == "--help" || name == "-h") {
        printUsage(stdout);
        return 0;
    }
    for (const auto& command : vantrel::cli::headlessCommands()) {
        if (command.name == name) {
            return command.run(std::span<const std::string>(arguments).subspan(1));
        }
    }
    std::fprintf(stderr, "vantrelmenu: unknown command '%s'\n", name.c_str());
    printUsage(stderr);
    return 2;
}
