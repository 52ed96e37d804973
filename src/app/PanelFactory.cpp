/*
 * Returns a factory that builds the chosen panel's controller each time it is called. It captures
 * the usage-event reporter by value. The UI configuration is loaded only when the panel asks for
 * it, not when the factory is made.
 */
#include "app/PanelFactory.h"

#include "app/UIConfigurationLoader.h"
#include "classic/PanelDesignChoice.h"

#include <utility>

namespace vantrel {

StatusPopover::ControllerFactory chosenPanelFactory(panel::UsageEventReport reportUsageEvent)
{
    return [reportUsageEvent = std::move(reportUsageEvent)] {
        return classic::makeChosenPopupMenuViewController({
            .reportUsageEvent = reportUsageEvent,
            .loadUIConfiguration = [] { return loadUIConfiguration(); },
        });
    };
}

} // namespace vantrel
