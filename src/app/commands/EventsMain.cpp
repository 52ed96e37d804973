// The events part (ProgramParts.h): what posts usage events, and so alone loads
// the network library: the report-event command and the desktop agent's courier.

#include "app/agent/UsageEventCourier.h"
#include "app/commandline/CommandLine.h"
#include "app/commandline/ProgramParts.h"
#include "app/commands/ReportEventCommand.h"
#include "oslinux/files/FileSizeLimit.h"
#include "reporting/NetworkUtil.h"

#include <string_view>
#include <variant>

int main(int argc, char** argv)
{
    using namespace vantrel::cli;
    vantrel::os::ignoreFileSizeLimitSignal();
    if (argc == 2 && std::string_view(argv[1]) == usageEventCourierArgument) {
        vantrel::reporting::NetworkUtil::prepare();
        return vantrel::postCourierUsageEvents();
    }
    const auto parsed = parseCommandLine(argc, argv);
    if (const auto* exitCode = std::get_if<int>(&parsed)) {
        return *exitCode;
    }
    const auto* event = std::get_if<EventRequest>(&std::get<CommandRequest>(parsed));
    return event != nullptr ? reportEvent(*event) : refuseOthersCommand(Part::events);
}
