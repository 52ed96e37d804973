#pragma once
// The classic design of the tray's popover: a title, a memory card (a ring
// gauge of the memory in use and a release button), a junk-files card (the size
// of the user's cache and log files and a button that cleans them in place), the
// button that opens the main application and the preference menu shared with
// the dashboard. Live only while shown: a memory reading every 5 seconds, and a
// junk scan when no result is held yet.

#include "classic/ClassicPanelState.h"

#include "Services/LogService.h"
#include "oslinux/dispatch/Dispatch.h"
#include "panel/OpenCommandURL.h"
#include "platform/PlinthUI/PlinthCircleProcessView.h"
#include "platform/PlinthUI/PlinthViewController.h"
#include "platform/PlinthUI/WeakSelf.h"
#include "platform/Vigil/JunkFileScanService.h"
#include "platform/Vigil/RAMService.h"

#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;

namespace Ui {
class ClassicPopupMenuView;
}

namespace vantrel::classic {

using CleanResult = std::pair<vigil::JunkFileScanService::DeleteStatus, std::string>;

// What the classic panel works with beyond its view; the defaults are the agent's own.
struct ClassicPanelServices {
    panel::UsageEventReport reportUsageEvent; // default: none; the agent hands its reporter
    panel::Workspace* workspace = nullptr;    // default: the desktop (xdg-open)
    std::function<std::optional<double>()> getRamPercent;
    std::function<void(vigil::RAMService::FreeUpRamFinish)> freeUpRam;
    std::function<void(std::vector<std::string> urls, vigil::JunkFileScanService::ScanFinish)> scanJunkFile;
    std::function<CleanResult(const vigil::JunkFileList&)> cleanJunkFile;
    std::function<std::vector<std::string>()> junkFolderURLs; // default: the user's own junk folders
    std::function<bool()> loadUIConfiguration;                // default: none handed over; the agent hands its loader
    std::function<void(LogLevel, const std::string&)> log;    // default: the logging service
    std::function<void()> terminate;                          // default: QCoreApplication::quit
    ClassicPanelState* state = nullptr;                       // default: the process's state
};

class PopupMenuViewController : public plinth::PlinthViewController {
public:
    explicit PopupMenuViewController(ClassicPanelServices services = {});
    ~PopupMenuViewController() override;

    // Appearing: build, start the 5-second memory timer, update the junk card,
    // report "MenuAssistant:Open".
    void viewWillAppear() override;
    // Disappearing: stop the memory timer.
    void viewWillDisappear() override;

    // One memory tick: a reading on a worker, shown on the main thread.
    void monitorStatus();
    // The junk card: the total held, or a scan when none is held.
    void updateJunkFilesCard();
    // A scan's result, on the main thread.
    void junkScanFinished(vigil::JunkFileList files);

    // Button actions; each takes the button clicked.
    void cleanMemoryAction(QAbstractButton& sender);
    void cleanJunkFilesAction(QAbstractButton& sender);
    void launchMainAppAction(QAbstractButton& sender);
    void launchPreferenceAction(QAbstractButton& sender);

    // Preference menu actions.
    void openAboutPage();
    void openFeedbackPage();
    void openPreferencePage();
    void quitMenuAction();

    // The outlets of the interface file; valid once view() has been asked for.
    const Ui::ClassicPopupMenuView& outlets() const { return *ui_; }
    plinth::PlinthCircleProcessView* circleProgressView() const { return circleProgressView_; }
    QMenu& preferenceMenu() { return preferenceMenu_; }
    bool isPreferenceMenuAttached() const { return attachedMenu_ != nullptr; }
    // The memory timer's interval while it runs.
    std::optional<double> monitorInterval() const;

    static constexpr double kMonitorInterval = 5.0;
    static constexpr double kReleaseMonitorInterval = 2.0;
    static constexpr double kResultDelay = 0.2;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void build();
    void rebuildGauge();
    void scheduleMonitorTimer(double interval);
    void invalidateMonitorTimer();
    void showMemoryPercent(double fraction);
    void setJunkFilesText(const std::string& text);
    void startJunkScan();
    void showCleanResult(const CleanResult& result);
    const std::vector<std::string>& scanURLs();

    ClassicPanelServices services_;
    std::unique_ptr<Ui::ClassicPopupMenuView> ui_;
    QMenu preferenceMenu_;
    QMenu* attachedMenu_ = nullptr; // set when the UI configuration was handed to the kit
    bool appeared_ = false;
    // From the release click until its end reaches the main queue: the card
    // shows "0%" and takes no reading meanwhile.
    bool memoryReleaseRunning_ = false;
    std::shared_ptr<dispatch::Timer> timer_;
    // Parented to memoryUsageProgressView, which owns it; replaced at every build.
    QPointer<plinth::PlinthCircleProcessView> circleProgressView_;
    std::optional<std::vector<std::string>> scanURLs_;
    // Last, so that blocks stop finding the controller before any member goes.
    plinth::WeakSelf<PopupMenuViewController> self_{*this};
};

} // namespace vantrel::classic
