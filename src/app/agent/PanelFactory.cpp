/*
 * Each call of the returned factory asks the classic design choice for the chosen panel's
 * controller, passing the usage reporter, a loader that reads the UI configuration afresh, and
 * history, which may be null.
 */
#include "app/agent/PanelFactory.h"

#include "app/agent/UIConfigurationLoader.h"
#include "classic/PanelDesignChoice.h"

#include <utility>

namespace vantrel {

StatusPopover::ControllerFactory chosenPanelFactory(panel::UsageEventReport reportUsageEvent,
                                                    figures::FigureHistory* history)
{
    return [reportUsageEvent = std::move(reportUsageEvent), history] {
        return classic::makeChosenPopupMenuViewController({
            .reportUsageEvent = reportUsageEvent,
            .loadUIConfiguration = [] { return loadUIConfiguration(); },
            .history = history,
        });
    };
}

} // namespace vantrel
