/*
 * Builds the real classic-panel controller on sample state and on services that do nothing, and
 * opens it inside a gallery parent. The state is filled in before the controller is built, because
 * the services hand the controller a pointer to state_. The kit theme is chosen while the
 * per-theme config folder is in force. The destructor's viewWillDisappear pairs with the
 * viewWillAppear called here.
 */
#include "GalleryClassic.h"

#include "ui_ClassicPopupMenuView.h"

#include "oslinux/files/OsRoot.h"
#include "platform/PlinthUITools/PlinthKitSettings.h"

#include <QCoreApplication>
#include <QEnterEvent>

namespace gallery {

GalleryClassic::GalleryClassic(QWidget& parent, bool dark, const std::filesystem::path& settingsFolder)
{
    state_.lastMemoryPercent = 63;
    // One junk entry of 1240000000 bytes, under noFolder with an empty name, gives the panel a
    // nonzero junk total to show.
    vantrel::vigil::JunkFileList junk;
    junk.addFile(vantrel::vigil::noFolder, "", {.size = 1240000000});
    state_.junkFileList = std::make_shared<const vantrel::vigil::JunkFileList>(std::move(junk));

    vantrel::classic::ClassicPanelServices services;
    services.reportUsageEvent = [](std::string_view, std::string_view, std::string_view) {};
    services.workspace = &workspace_;
    services.getRamPercent = [] { return std::optional<double>(0.63); };
    services.freeUpRam = [](vantrel::vigil::RAMService::FreeUpRamFinish) {};
    services.scanJunkFile = [](std::vector<std::string>, vantrel::vigil::JunkFileScanService::ScanFinish) {};
    services.cleanJunkFile = [](const vantrel::vigil::JunkFileList&) {
        return vantrel::classic::CleanResult{vantrel::vigil::JunkFileScanService::DeleteStatus::completed, ""};
    };
    services.junkFolderURLs = [] { return std::vector<std::string>{}; };
    services.loadUIConfiguration = [] { return true; }; // the gallery hands each file over itself
    services.log = [](vantrel::LogLevel, const std::string&) {};
    services.terminate = [] {};
    // state_ and workspace_ are declared before controller_, so they are destroyed after it and
    // these pointers stay valid for the controller's whole life.
    services.state = &state_;
    controller_ = std::make_unique<vantrel::classic::PopupMenuViewController>(std::move(services));

    // The panel follows the kit's theme: the one of the file being shown.
    vantrel::os::Roots roots = vantrel::os::roots();
    // Each theme gets its own settings folder: settingsFolder "out" with dark gives
    // "out/classic-dark". The override lasts only while themed lives, which is until the
    // constructor returns.
    roots.environment["XDG_CONFIG_HOME"] = (settingsFolder / (dark ? "classic-dark" : "classic-light")).string();
    const vantrel::os::ScopedRoots themed(roots);
    plinth::PlinthKitSettings::setThemeMode(dark ? plinth::ThemeMode::dark : plinth::ThemeMode::light);

    controller_->view().setParent(&parent);
    controller_->viewWillAppear();
    controller_->view().show();

    // The pointer over the memory card's button, so both button states are seen.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(controller_->outlets().memoryUsageCleanButton, &enter);
}

GalleryClassic::~GalleryClassic()
{
    controller_->viewWillDisappear();
}

} // namespace gallery
