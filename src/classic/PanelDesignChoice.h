#pragma once
// Which panel the tray's popover shows: the dashboard, or the classic panel when
// the user chose it (`vantrelmenu ui panel classic`, the kit setting
// PanelDesign). The popover asks once, when it is first shown.

#include "platform/PlinthUI/PlinthViewController.h"
#include "platform/PlinthUITools/PlinthKitSettings.h"

#include <memory>

namespace vantrel::classic {

// The classic panel with the agent's own services.
std::unique_ptr<plinth::PlinthViewController> makeClassicPopupMenuViewController();

// The panel of the design chosen in the kit's settings now.
std::unique_ptr<plinth::PlinthViewController> makeChosenPopupMenuViewController();
std::unique_ptr<plinth::PlinthViewController> makePopupMenuViewController(plinth::PanelDesign design);

} // namespace vantrel::classic
