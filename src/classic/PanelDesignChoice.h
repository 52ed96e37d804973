#pragma once
// Which panel the tray's popover shows: the dashboard, or the classic panel when
// the user chose it (`vantrelmenu ui panel classic`, the kit setting
// PanelDesign). The popover asks once, when it is first shown.

#include "metrics/figures/FigureHistory.h"
#include "panel/OpenCommandURL.h"
#include "platform/PlinthUI/PlinthViewController.h"
#include "platform/PlinthUITools/PlinthKitSettings.h"

#include <functional>
#include <memory>

namespace vantrel::classic {

// What the program hands either panel: its usage event reporter, and the UI
// configuration loader the classic panel runs at every build.
struct PanelWiring {
    panel::UsageEventReport reportUsageEvent;
    std::function<bool()> loadUIConfiguration;
    figures::FigureHistory* history = nullptr; // the figures over time the dashboard records into and draws
};

// The classic panel with the agent's own services.
std::unique_ptr<plinth::PlinthViewController> makeClassicPopupMenuViewController(const PanelWiring& wiring);

// The panel of the design chosen in the kit's settings now.
std::unique_ptr<plinth::PlinthViewController> makeChosenPopupMenuViewController(const PanelWiring& wiring);
std::unique_ptr<plinth::PlinthViewController> makePopupMenuViewController(plinth::PanelDesign design,
                                                                          const PanelWiring& wiring);

} // namespace vantrel::classic
