// The desktop module's entry: the desktop agent and `ui`, the two parts of the
// program that take in Qt's GUI libraries.

#include "app/DesktopAgent.h"
#include "app/UIKitCommand.h"
#include "app/modules/ModuleEntries.h"

extern "C" __attribute__((visibility("default"))) const vantrel::modules::DesktopModule* vantrel_desktop_module()
{
    static const vantrel::modules::DesktopModule table{.runDesktopAgent = vantrel::runDesktopAgent,
                                                       .runUIKitCommand = vantrel::cli::runUIKitCommand};
    return &table;
}
