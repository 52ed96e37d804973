#pragma once
// The one place that says which panel the status popover shows.

#include "app/StatusPopover.h"
#include "panel/OpenCommandURL.h"

namespace vantrel {

// Makes the controller of the panel the user chose (the dashboard unless the
// kit's PanelDesign setting says classic); the popover calls it at its first show.
StatusPopover::ControllerFactory chosenPanelFactory(panel::UsageEventReport reportUsageEvent);

} // namespace vantrel
