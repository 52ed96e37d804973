/*
 * Builds the popover's view controller for a panel design: the classic design gets the reporter
 * and UI loader in ClassicPanelServices, and any other design gets the dashboard with the reporter
 * and figure history.
 */
#include "classic/PanelDesignChoice.h"

#include "classic/PopupMenuViewController.h"
#include "panel/PlinthPopupMenuViewController.h"

namespace vantrel::classic {

std::unique_ptr<plinth::PlinthViewController> makeClassicPopupMenuViewController(const PanelWiring& wiring)
{
    // Only these two services are handed over; the rest stay empty and take the agent's defaults
    // in the controller.
    ClassicPanelServices services;
    services.reportUsageEvent = wiring.reportUsageEvent;
    services.loadUIConfiguration = wiring.loadUIConfiguration;
    return std::make_unique<PopupMenuViewController>(std::move(services));
}

std::unique_ptr<plinth::PlinthViewController> makePopupMenuViewController(plinth::PanelDesign design,
                                                                          const PanelWiring& wiring)
{
    if (design == plinth::PanelDesign::classic) {
        return makeClassicPopupMenuViewController(wiring);
    }
    return panel::makePopupMenuViewController(wiring.reportUsageEvent, wiring.history);
}

std::unique_ptr<plinth::PlinthViewController> makeChosenPopupMenuViewController(const PanelWiring& wiring)
{
    // The setting is read again at each call.
    return makePopupMenuViewController(plinth::PlinthKitSettings::panelDesign(), wiring);
}

} // namespace vantrel::classic
