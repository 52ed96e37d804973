/*
 * Builds the view's widgets from its generated interface class and exposes three of them as
 * guarded outlets. setView lets the base apply the theme and then gives the scan its seven colour
 * keys.
 */
#include "panel/VTLDiskAnalysisFeatureView.h"

#include "ui_VTLDiskAnalysisFeatureView.h"

namespace vantrel::panel {

VTLDiskAnalysisFeatureView::VTLDiskAnalysisFeatureView(QWidget* parent)
    : plinth::PlinthReusableView(parent), ui_(std::make_unique<Ui::VTLDiskAnalysisFeatureView>())
{
    ui_->setupUi(this);
    // The outlets are QPointers to widgets owned by the view's widget tree, so they become null if
    // a widget is deleted.
    scanView = ui_->scanView;
    featureTitleLabel = ui_->featureTitleLabel;
    featureInfoLabel = ui_->featureInfoLabel;
}

VTLDiskAnalysisFeatureView::~VTLDiskAnalysisFeatureView() = default;

void VTLDiskAnalysisFeatureView::setView()
{
    plinth::PlinthReusableView::setView();
    // The same keys in either theme: the loaded configuration gives each its colour.
    scanView->setColorCallback([](plinth::PlinthScanView& view) {
        view.backgroundColorKey = "Color-1";
        view.outerRingColorKey = "Color-13";
        view.innerRingColorKey = "Color-14";
        view.sweepColorKey = "Color-10";
        view.sweepTailColorKey = "Color-11";
        view.itemColorKey = "Color-9";
        view.centerColorKey = "Color-12";
    });
}

} // namespace vantrel::panel
