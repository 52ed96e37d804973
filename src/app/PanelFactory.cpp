#include "app/PanelFactory.h"

#include "panel/PlinthPopupMenuViewController.h"

namespace vantrel {

StatusPopover::ControllerFactory dashboardPanelFactory()
{
    return [] { return panel::makePopupMenuViewController(); };
}

} // namespace vantrel
