// The commands part (ProgramParts.h): the headless commands that need Qt Core's
// event loop and the maintenance library, and neither a GUI library nor the network.

#include "app/commandline/CommandLine.h"
#include "app/commandline/ProgramParts.h"
#include "app/commands/JunkCommand.h"
#include "app/commands/RamCommand.h"
#include "oslinux/files/FileSizeLimit.h"

#include <variant>

int main(int argc, char** argv)
{
    using namespace vantrel::cli;
    vantrel::os::ignoreFileSizeLimitSignal();
    const auto parsed = parseCommandLine(argc, argv);
    if (const auto* exitCode = std::get_if<int>(&parsed)) {
        return *exitCode;
    }
    const auto& request = std::get<CommandRequest>(parsed);
    if (const auto* junk = std::get_if<JunkRequest>(&request)) {
        return runJunkCommand(*junk);
    }
    if (const auto* ram = std::get_if<RamRequest>(&request)) {
        return runRamCommand(*ram);
    }
    return refuseOthersCommand(Part::commands);
}
