#pragma once
// The one place that says which panel the status popover shows.

#include "app/StatusPopover.h"

namespace vantrel {

// Makes the dashboard panel's controller; the popover calls it at its first show.
StatusPopover::ControllerFactory dashboardPanelFactory();

} // namespace vantrel
