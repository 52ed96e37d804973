#include "classic/PanelDesignChoice.h"

#include "classic/PopupMenuViewController.h"
#include "panel/PlinthPopupMenuViewController.h"

namespace vantrel::classic {

std::unique_ptr<plinth::PlinthViewController> makeClassicPopupMenuViewController()
{
    return std::make_unique<PopupMenuViewController>();
}

std::unique_ptr<plinth::PlinthViewController> makePopupMenuViewController(plinth::PanelDesign design)
{
    if (design == plinth::PanelDesign::classic) {
        return makeClassicPopupMenuViewController();
    }
    return panel::makePopupMenuViewController();
}

std::unique_ptr<plinth::PlinthViewController> makeChosenPopupMenuViewController()
{
    return makePopupMenuViewController(plinth::PlinthKitSettings::panelDesign());
}

} // namespace vantrel::classic
