#pragma once
// The agent's dashboard and feature view as the gallery shows them: the real
// controller with sample readings, opened once on a clock that never runs.

#include "panel/LastFigureTexts.h"
#include "panel/OpenCommandURL.h"
#include "panel/PlinthPopupMenuViewController.h"
#include "panel/VTLDiskAnalysisFeatureView.h"

#include "oslinux/dispatch/VirtualDispatcher.h"

#include <QWidget>

#include <memory>

namespace gallery {

class GalleryDashboard {
public:
    // The panel opened inside parent, with its figures shown.
    explicit GalleryDashboard(QWidget& parent);
    ~GalleryDashboard();

    QWidget& view() { return controller_->view(); }

private:
    class NoWorkspace final : public vantrel::panel::Workspace {
    public:
        void openURL(const std::string&) override {}
    };

    vantrel::dispatch::VirtualDispatcher clock_;
    vantrel::dispatch::ScopedDispatcher installed_{clock_};
    vantrel::panel::LastFigureTexts texts_;
    NoWorkspace workspace_;
    std::unique_ptr<vantrel::panel::PlinthPopupMenuViewController> controller_;
};

// The feature view as the kit loads it, inside parent.
std::unique_ptr<vantrel::panel::VTLDiskAnalysisFeatureView> loadFeatureView(QWidget& parent);

} // namespace gallery
