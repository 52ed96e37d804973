#pragma once
// The one place that says which panel the status popover shows.

#include "app/agent/StatusPopover.h"
#include "metrics/figures/FigureHistory.h"
#include "panel/OpenCommandURL.h"

namespace vantrel {

// Makes the controller of the panel the user chose (the dashboard unless the
// kit's PanelDesign setting says classic); the popover calls it at its first show.
// The dashboard records into history while open and draws it in its card details.
StatusPopover::ControllerFactory chosenPanelFactory(panel::UsageEventReport reportUsageEvent,
                                                    figures::FigureHistory* history = nullptr);

} // namespace vantrel
