/*
 * Lists the headless commands in one static array, each with its name, its usage text and its
 * entry point. The array's order is the order in which they are registered and listed.
 */
#include "app/HeadlessCommands.h"
#include "app/JunkCommand.h"
#include "app/RamCommand.h"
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
        HeadlessCommand{"junk", "junk scan [--json] | junk clean [--yes]", runJunkCommand},
        HeadlessCommand{"ram", "ram release", runRamCommand},
    };
    return commands;
}

} // namespace vantrel::cli
