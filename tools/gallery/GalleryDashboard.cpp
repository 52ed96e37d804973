/*
 * Feeds the real popup controller fixed readings through SampleFigures and through services that
 * do nothing, then opens it. It runs the virtual clock until idle, so work queued on opening has
 * drawn the figures before the view is shown. loadFeatureView loads the kit's disk-analysis view
 * and styles it as a card sized to its parent.
 */
#include "GalleryDashboard.h"

#include "platform/PlinthUITools/PlinthStyling.h"

namespace gallery {
namespace {

// Figures of a busy afternoon: the same in every picture, so pictures compare.
class SampleFigures final : public vantrel::panel::DashboardFigureSource {
public:
    double sampleCPULoad() override { return 23.4; }
    vantrel::metrics::MemoryFigures memoryStatistics() override
    {
        vantrel::metrics::MemoryFigures memory;
        memory.free = 6.1;
        memory.active = 6.3;
        memory.inactive = 2.2;
        memory.wired = 1.1;
        memory.compressed = 0.0;
        memory.used = 9.63;
        return memory;
    }
    double memoryTotalGigabytes() override { return 16.0; }
    std::optional<vantrel::panel::StorageReading> readStorage() override
    {
        return vantrel::panel::StorageReading{"System", 500068036608, 212437000000};
    }
    std::optional<double> cpuTemperature() override { return 52.0; }
    void startNetworkMonitor(vantrel::metrics::GSNetworkSpeed::Handler handler) override
    {
        // The handler is called once, right away, so no monitor keeps running. The texts match the
        // numbers in 1024-based units: 1.8 × 1048576 = 1887436.8 and 96 × 1024 = 98304.
        handler(1887436.8, "1.8 MB/s", 98304.0, "96.0 KB/s");
    }
    void stopNetworkMonitor() override {}
};

} // namespace

GalleryDashboard::GalleryDashboard(QWidget& parent)
{
    vantrel::panel::PopupMenuServices services;
    services.figures = std::make_unique<SampleFigures>();
    services.reportUsageEvent = [](std::string_view, std::string_view, std::string_view) {};
    services.workspace = &workspace_;
    services.freeUpRam = [](vantrel::vigil::RAMService::FreeUpRamFinish) {};
    services.terminate = [] {};
    // texts_ is declared before controller_, so it outlives the controller that points at it.
    services.lastFigureTexts = &texts_;
    controller_ = std::make_unique<vantrel::panel::PlinthPopupMenuViewController>(std::move(services));
    controller_->view().setParent(&parent);
    controller_->viewWillAppear();
    // Without this, the work that viewWillAppear posts on the installed virtual clock would stay
    // queued and the view would be shown without its figures.
    clock_.runUntilIdle();
    controller_->view().show();
}

GalleryDashboard::~GalleryDashboard()
{
    controller_->viewWillDisappear();
}

std::unique_ptr<vantrel::panel::VTLDiskAnalysisFeatureView> loadFeatureView(QWidget& parent)
{
    auto view = plinth::PlinthReusableView::load<vantrel::panel::VTLDiskAnalysisFeatureView>();
    view->setParent(&parent);
    plinth::setFrame(*view, "VTLPopupMenuCardView");
    // The height leaves 48 pixels of margin, so in a 378-pixel backdrop the card is 330 tall.
    view->setFixedSize(180, parent.height() - 48);
    plinth::setTextStyle(*view->featureTitleLabel, "VTLPopupMenuCardTitleLabel", false,
                         plinth::LineBreakMode::byWordWrapping);
    plinth::setTextStyle(*view->featureInfoLabel, "VTLPopupMenuCardInfoLabel", false,
                         plinth::LineBreakMode::byWordWrapping);
    // A fixed sweep angle keeps the scan picture the same on every render.
    view->scanView->setSweepAngle(70);
    view->show();
    return view;
}

} // namespace gallery
