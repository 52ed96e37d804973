#pragma once
// The agent's classic panel as the gallery shows it: the real controller with a
// sample memory percent and junk total, opened once on a clock that never runs,
// in the theme of the configuration file being shown.

#include "classic/ClassicPanelState.h"
#include "classic/PopupMenuViewController.h"
#include "panel/OpenCommandURL.h"

#include "oslinux/dispatch/VirtualDispatcher.h"

#include <QWidget>

#include <filesystem>
#include <memory>

namespace gallery {

class GalleryClassic {
public:
    // The panel opened inside parent; its kit settings live in settingsFolder.
    GalleryClassic(QWidget& parent, bool dark, const std::filesystem::path& settingsFolder);
    ~GalleryClassic();

    QWidget& view() { return controller_->view(); }

private:
    class NoWorkspace final : public vantrel::panel::Workspace {
    public:
        void openURL(const std::string&) override {}
    };

    vantrel::dispatch::VirtualDispatcher clock_;
    vantrel::dispatch::ScopedDispatcher installed_{clock_};
    vantrel::classic::ClassicPanelState state_;
    NoWorkspace workspace_;
    std::unique_ptr<vantrel::classic::PopupMenuViewController> controller_;
};

} // namespace gallery
