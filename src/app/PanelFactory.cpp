#include "app/PanelFactory.h"

#include "app/UIConfigurationLoader.h"
#include "app/UsageEventWiring.h"
#include "classic/PanelDesignChoice.h"

#include <memory>

namespace vantrel {

StatusPopover::ControllerFactory dashboardPanelFactory()
{
    // One reporter for the agent's life: its worker builds the records in the order of the clicks.
    auto reporter = std::make_shared<const UsageEventReporter>(agentUsageEventReporter());
    return [reporter] {
        return classic::makeChosenPopupMenuViewController({
            .reportUsageEvent =
                [reporter](std::string_view event, std::string_view eventInfo, std::string_view eventInfo1) {
                    reporter->reportUsageEvent(event, eventInfo, eventInfo1);
                },
            .loadUIConfiguration = [] { return loadUIConfiguration(); },
        });
    };
}

} // namespace vantrel
