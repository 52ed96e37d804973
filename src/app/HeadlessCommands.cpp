#include "app/HeadlessCommands.h"

#include "app/ReportEventCommand.h"
#include "app/SnapshotCommand.h"
#include "app/UIKitCommand.h"

#include <array>

namespace vantrel::cli {

std::span<const HeadlessCommand> headlessCommands()
{
    static const std::array commands{
        HeadlessCommand{"snapshot", kSnapshotUsage, runSnapshot},
        HeadlessCommand{"ui", kUIKitCommandUsage, runUIKitCommand},
        HeadlessCommand{"report-event", kReportEventUsage, runReportEvent},
    };
    return commands;
}

} // namespace vantrel::cli
