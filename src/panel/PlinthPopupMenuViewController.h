#pragma once
// The dashboard in the tray's popover: CPU, network, storage and RAM cards, the
// button that opens the main application and the preference menu. Its figures
// stay live while it is shown (a 2-second refresh and the network meter) and
// nothing is sampled while it is closed.

#include "panel/DashboardFigureSource.h"
#include "panel/LastFigureTexts.h"
#include "panel/OpenCommandURL.h"
#include "panel/PreferenceMenu.h"

#include "metrics/figures/FigureHistory.h"

#include "oslinux/dispatch/Dispatch.h"
#include "platform/PlinthUI/PlinthViewController.h"
#include "platform/PlinthUI/WeakSelf.h"
#include "platform/Vigil/RAMService.h"

#include <QMenu>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAbstractButton;

namespace Ui {
class PopupMenuView;
}

namespace vantrel::panel {

class CardDetailPopup;

// What the dashboard works with beyond its view; the defaults are the agent's own.
struct PopupMenuServices {
    std::unique_ptr<DashboardFigureSource> figures;                    // default: the machine's readings
    UsageEventReport reportUsageEvent;                                 // default: none; the agent hands its reporter
    Workspace* workspace = nullptr;                                    // default: the desktop (xdg-open)
    std::function<void(vigil::RAMService::FreeUpRamFinish)> freeUpRam; // default: RAMService::freeUpRam
    std::function<void()> terminate;                                   // default: QCoreApplication::quit
    LastFigureTexts* lastFigureTexts = nullptr;                        // default: the process's shared texts
    figures::FigureHistory* history = nullptr;                         // default: none: no recording, no graphs
};

class PlinthPopupMenuViewController : public plinth::PlinthViewController {
public:
    explicit PlinthPopupMenuViewController(PopupMenuServices services = {});
    ~PlinthPopupMenuViewController() override;

    // Appearing: attach the preference menu, build, refresh once, start the
    // meter and the 2-second timer, report "MenuAssistant:Open".
    void viewWillAppear() override;
    // Disappearing: stop the meter and the timer.
    void viewWillDisappear() override;

    // The refresh: CPU load, free storage, used memory (and the CPU temperature
    // where the machine publishes one).
    void getSystemInfo();

    // Button actions; each takes the button clicked.
    void releaseStorageButtonAction(QAbstractButton& sender);
    void releaseRamButtonAction(QAbstractButton& sender);
    void openAppButtonAction(QAbstractButton& sender);
    void preferenceButtonAction(QAbstractButton& sender);

    // Preference menu actions.
    void openAboutPage();
    void openFeedbackPage();
    void openPreferencePage();
    void quitMenuAction();

    // The outlets of "PopupMenuView"; valid once view() has been asked for.
    const Ui::PopupMenuView& outlets() const { return *ui_; }
    QMenu& preferenceMenu() { return preferenceMenu_; }
    bool isRefreshTimerRunning() const { return services_.figures->isRefreshing(); }
    // The popup that hovering or focusing a card shows; made with the view.
    CardDetailPopup* cardDetailPopup() const { return cardDetailPopup_.get(); }

    static constexpr double kRefreshInterval = 2.0;
    static constexpr double kReleaseDelay = 0.2;

protected:
    std::unique_ptr<QWidget> loadView() override;

private:
    void build();
    void scheduleRefreshTimer();
    void networkSpeedChanged(const std::optional<std::string>& downloadText,
                             const std::optional<std::string>& uploadText);
    std::function<void()> refresh();

    PopupMenuServices services_;
    std::unique_ptr<Ui::PopupMenuView> ui_;
    QMenu preferenceMenu_;
    QMenu* attachedMenu_ = nullptr; // the preference button's menu, from the first appearing on
    bool appeared_ = false;
    std::optional<StorageReading> disk_;
    std::unique_ptr<CardDetailPopup> cardDetailPopup_;
    // Last, so that blocks stop finding the controller before any member goes.
    plinth::WeakSelf<PlinthPopupMenuViewController> self_{*this};
};

// The dashboard as the popover takes it: the agent's own services, reporting
// through the reporter that the program was assembled with.
std::unique_ptr<plinth::PlinthViewController> makePopupMenuViewController(UsageEventReport reportUsageEvent,
                                                                          figures::FigureHistory* history = nullptr);

} // namespace vantrel::panel
