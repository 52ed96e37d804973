// The agent part (ProgramParts.h): the desktop agent, and `ui`, which asks the
// UI kit; the two that take in Qt's GUI libraries.

#include "app/agent/DesktopAgent.h"
#include "app/agent/UIKitCommand.h"
#include "app/commandline/CommandLine.h"
#include "app/commandline/ProgramParts.h"
#include "oslinux/files/FileSizeLimit.h"

#include <variant>

int main(int argc, char** argv)
{
    using namespace vantrel::cli;
    vantrel::os::ignoreFileSizeLimitSignal();
    if (argc <= 1) {
        return vantrel::runDesktopAgent(argc, argv, siblingPartPath(Part::events));
    }
    const auto parsed = parseCommandLine(argc, argv);
    if (const auto* exitCode = std::get_if<int>(&parsed)) {
        return *exitCode;
    }
    const auto* choice = std::get_if<UIKitChoice>(&std::get<CommandRequest>(parsed));
    return choice != nullptr ? runUIKitCommand(*choice) : refuseOthersCommand(Part::agent);
}
