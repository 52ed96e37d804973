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
        HeadlessCommand{"snapshot", "print the dashboard's figures once or at every interval", defineSnapshot},
        HeadlessCommand{"ui", "show or choose the language, theme, panel, tray switches and usage events",
                        defineUIKitCommand},
        HeadlessCommand{"report-event", "report one usage event and print the server's reply", defineReportEvent},
        HeadlessCommand{"junk", "find or delete junk files in the user's cache and log folders", defineJunkCommand},
        HeadlessCommand{"ram", "release memory", defineRamCommand},
    };
    return commands;
}

} // namespace vantrel::cli
