#include "app/HeadlessCommands.h"

#include "app/SnapshotCommand.h"
#include "app/UIKitCommand.h"

#include <array>

namespace vantrel::cli {

std::span<const HeadlessCommand> headlessCommands()
{
    static const std::array commands{
        HeadlessCommand{"snapshot", kSnapshotUsage, runSnapshot},
        HeadlessCommand{"ui", kUIKitCommandUsage, runUIKitCommand},
    };
    return commands;
}

} // namespace vantrel::cli
