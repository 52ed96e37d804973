// The commands module's entry: the headless commands that need Qt Core's event
// loop or the maintenance library, and neither a GUI library nor the network.

#include "app/JunkCommand.h"
#include "app/RamCommand.h"
#include "app/modules/ModuleEntries.h"

extern "C" __attribute__((visibility("default"))) const vantrel::modules::CommandsModule* vantrel_commands_module()
{
    static const vantrel::modules::CommandsModule table{.scanJunk = vantrel::cli::scanJunk,
                                                        .cleanJunk = vantrel::cli::cleanJunk,
                                                        .releaseMemory = vantrel::cli::releaseMemory};
    return &table;
}
