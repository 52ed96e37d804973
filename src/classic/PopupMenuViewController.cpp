/*
 * Runs the classic popover from its interface file: loadView makes the widgets and wires the four
 * buttons, and each viewWillAppear restyles them, starts the repeating memory timer and fills the
 * junk card. Readings, releases, scans and cleans run off the main thread and come back through
 * asyncMain or asyncAfterMain, reaching the controller only through self_ handles, so a closed or
 * destroyed panel is skipped. The shared ClassicPanelState carries the last percent, the junk list
 * and the two running flags across controller instances, so a reopened panel resumes where the
 * last one stopped. Both clean buttons stop the memory timer, and their results may start it
 * again.
 */
#include "classic/PopupMenuViewController.h"

#include "ui_ClassicPopupMenuView.h"

#include "classic/JunkCleanEventTexts.h"

#include "metrics/figures/FigureTexts.h"
#include "panel/PanelImages.h"
#include "panel/PreferenceMenu.h"
#include "panel/ReleasedAmount.h"
#include "platform/PlinthUITools/PlinthLocalization.h"
#include "platform/PlinthUITools/PlinthPalette.h"
#include "platform/PlinthUITools/PlinthStyling.h"
#include "platform/PlinthUITools/PlinthSwitchThemeHelper.h"
#include "reporting/UsageEventNames.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace vantrel::classic {
namespace {

// Style names for plinth::setFrame and setTitleStyle; hoverStyle swaps each On and Off pair as the
// pointer enters and leaves.
constexpr const char* kCardView = "VTLPopupMenuCardView";
constexpr const char* kTitleStyle = "VTLPopupMenuCardTitleLabel";
constexpr const char* kInfoStyle = "VTLPopupMenuCardInfoLabel";
constexpr const char* kStartButtonOn = "VTLPopupMenuCardStartButtonOn";
constexpr const char* kStartButtonOff = "VTLPopupMenuCardStartButtonOff";
constexpr const char* kLaunchButtonOn = "VTLPopupMenuLaunchButtonOn";
constexpr const char* kLaunchButtonOff = "VTLPopupMenuLaunchButtonOff";

constexpr const char* kStartScanLog = "Assistant Menu: Start Scan Junk Files";
constexpr const char* kScanDoneLog = "Assistant Menu: Junk Files Scan Done";
constexpr const char* kCleanErrorLog = "Junk Files Clean Error: ";
constexpr const char* kCleanStoppedLog = "Junk Files Clean stopped at quit: ";

using plinth::localizedString;
using plinth::localizedText;
using plinth::setStyledText;

// A progress text: the localized text, a blank and three dots.
std::string progressText(const char* key)
{
    // For the key cleaning_title this is its translation followed by " ...", shown while the work
    // runs.
    return localizedString(key) + " ...";
}

void hoverStyle(plinth::HoverButton& button, const char* inside, const char* outside)
{
    // The callback keeps the two style-name pointers by value, so they must outlive the button;
    // here they are always the constants above.
    button.setHoverCallback([inside, outside](plinth::HoverButton& sender, bool entered) {
        plinth::setFrame(sender, entered ? inside : outside);
        plinth::setTitleStyle(sender, entered ? inside : outside);
    });
}

// The desktop's counterpart of a translucent material: the panel's own
// background colour for the light menu material, the dark palette's for the
// dark one, at the given opacity.
void setEffectMaterial(QWidget& effectView, bool dark, double alpha)
{
    // Only the colour's alpha is then replaced by the caller's value: build passes 0.0 when dark,
    // leaving the effect view fully clear, and 1.0 when light.
    QColor color = dark ? plinth::darkPalette().color(QPalette::Window) : plinth::uiColor("Color-3", 1.0);
    color.setAlphaF(static_cast<float>(alpha));
    effectView.setAttribute(Qt::WA_StyledBackground, true);
    // The id selector matches only the widget named effectView, so its children do not take this
    // background or rounding.
    effectView.setStyleSheet(
        QStringLiteral("#effectView { background-color: %1; border-radius: 10px; }").arg(color.name(QColor::HexArgb)));
}

// Each service left empty gets the agent's own; any service handed in is kept, so a caller can
// replace one service without the rest.
ClassicPanelServices withDefaults(ClassicPanelServices services)
{
    if (!services.reportUsageEvent) {
        services.reportUsageEvent = [](std::string_view, std::string_view, std::string_view) {};
    }
    if (services.workspace == nullptr) {
        services.workspace = &panel::Workspace::sharedWorkspace();
    }
    if (!services.getRamPercent) {
        services.getRamPercent = [] { return vigil::RAMService::getRamPercent(); };
    }
    if (!services.freeUpRam) {
        services.freeUpRam = [](vigil::RAMService::FreeUpRamFinish finish) {
            vigil::RAMService::freeUpRam(std::move(finish));
        };
    }
    if (!services.scanJunkFile) {
        services.scanJunkFile = [](std::vector<std::string> urls, vigil::JunkFileScanService::ScanFinish finish) {
            vigil::JunkFileScanService::scanJunkFile(std::move(urls), std::move(finish));
        };
    }
    if (!services.cleanJunkFile) {
        services.cleanJunkFile = [](const vigil::JunkFileList& files) {
            // The token is taken from the dispatcher current where the clean runs, which is the
            // worker that cleanJunkFilesAction starts.
            return vigil::JunkFileScanService::cleanJunkFile(files, dispatch::current().stopToken());
        };
    }
    if (!services.junkFolderURLs) {
        services.junkFolderURLs = [] { return vigil::JunkFileScanService::userJunkFolderURLs(); };
    }
    if (!services.loadUIConfiguration) {
        // Without a loader no configuration is loaded, so viewDidLoad attaches no preference menu.
        services.loadUIConfiguration = [] { return false; };
    }
    if (!services.log) {
        services.log = [](LogLevel level, const std::string& text) {
            switch (level) {
            case LogLevel::error:
                logError(text);
                break;
            case LogLevel::info:
                logInfo(text);
                break;
            case LogLevel::debug:
                logDebug(text);
                break;
            }
        };
    }
    if (!services.terminate) {
        services.terminate = [] { QCoreApplication::quit(); };
    }
    if (services.state == nullptr) {
        services.state = &ClassicPanelState::shared();
    }
    return services;
}

} // namespace

// Defaults are filled before any member reads services_; ui_ holds empty outlets until loadView
// runs setupUi. The preference menu is set to be rebuilt with this controller's actions each time
// it opens.
PopupMenuViewController::PopupMenuViewController(ClassicPanelServices services)
    : services_(withDefaults(std::move(services))), ui_(std::make_unique<Ui::ClassicPopupMenuView>())
{
    panel::rebuildPreferenceMenuOnOpening(preferenceMenu_, panel::preferenceMenuActionsOf(*this));
}

PopupMenuViewController::~PopupMenuViewController()
{
    // The repeating timer is stopped so no tick is scheduled for a controller being destroyed.
    invalidateMonitorTimer();
}

std::unique_ptr<QWidget> PopupMenuViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    // setupUi creates the widgets as children of the new view, and the outlets then point into it;
    // the buttons are wired only after they exist.
    ui_->setupUi(view.get());
    connectAction(*ui_->memoryUsageCleanButton, &PopupMenuViewController::cleanMemoryAction);
    connectAction(*ui_->junkFilesCleanButton, &PopupMenuViewController::cleanJunkFilesAction);
    connectAction(*ui_->launcherButton, &PopupMenuViewController::launchMainAppAction);
    connectAction(*ui_->preferenceButton, &PopupMenuViewController::launchPreferenceAction);
    return view;
}

void PopupMenuViewController::viewDidLoad()
{
    // The menu comes with the configuration: without a file the kit styles
    // nothing, and the preference button then shows no menu either.
    if (services_.loadUIConfiguration()) {
        attachedMenu_ = &preferenceMenu_;
    }
}

void PopupMenuViewController::viewWillAppear()
{
    // Order matters: build resets both cards, so updateJunkFilesCard must follow it. The first
    // reading comes only one interval (5 s) later, so until then the card shows the percent kept
    // from the last panel.
    plinth::PlinthViewController::viewWillAppear();
    build();
    appeared_ = true;
    scheduleMonitorTimer(kMonitorInterval);
    updateJunkFilesCard();
    services_.reportUsageEvent(reporting::kOpenEvent, "", "");
}

void PopupMenuViewController::viewWillDisappear()
{
    plinth::PlinthViewController::viewWillDisappear();
    // With appeared_ false, a memory release that ends while the panel is closed does not restart
    // the timer.
    appeared_ = false;
    invalidateMonitorTimer();
}

void PopupMenuViewController::build()
{
    QWidget& panelView = view();
    Ui::ClassicPopupMenuView& ui = *ui_;
    const auto& theme = plinth::PlinthSwitchThemeHelper::defaultHelper();

    // The popover's window, where it is see-through (its owner decides that
    // before the window exists): a clear background, so only the panel's
    // rounded shape shows. An opaque window keeps its own background.
    QWidget* window = panelView.window();
    // window() is the view itself when it has no parent window, so hasWindow is false for a panel
    // shown on its own.
    const bool hasWindow = window != &panelView;
    if (hasWindow && window->testAttribute(Qt::WA_TranslucentBackground)) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, plinth::uiColor("Color-1", 0.0));
        window->setPalette(palette);
    }
    theme.setThemeModeForSpecificResponder(panelView);
    if (hasWindow) {
        theme.setThemeModeForSpecificResponder(*window);
    }
    plinth::setFrame(panelView, "VTLPopupMenuView");

    const bool dark = theme.isDarkAppearance();
    setEffectMaterial(*ui.effectView, dark, dark ? 0.0 : 1.0);

    setStyledText(*ui.titleLabel, QStringLiteral("Vantrel"), "VTLPopupMenuTitleLabel");

    const auto startButton = [](plinth::HoverButton& button) {
        button.setText(localizedText("menu_clean_label"));
        plinth::setFrame(button, kStartButtonOff);
        plinth::setMaskedCorners(button, plinth::kMinXMaxYCorner | plinth::kMaxXMaxYCorner);
        plinth::setTitleStyle(button, kStartButtonOff);
        hoverStyle(button, kStartButtonOn, kStartButtonOff);
    };
    // Black at alpha 102 of 255, about 40% opacity, for both card shadows.
    const QColor shadow(0, 0, 0, 102);

    plinth::setFrame(*ui.memoryUsageView, kCardView);
    plinth::addShadow(*ui.memoryUsageView, shadow, 1.0, QSizeF(0, -1));
    // Zero is taken as no reading held: a fresh process shows the calculating text, while a kept
    // 42 shows "42%" at once.
    const int lastPercent = services_.state->lastMemoryPercent;
    setStyledText(*ui.memoryUsageLabel,
                  lastPercent != 0 ? QString::number(lastPercent) + QLatin1Char('%')
                                   : QString::fromStdString(progressText("menu_junk_files_calculate_label")),
                  kTitleStyle);
    setStyledText(*ui.memoryUsageInfoLabel, localizedText("menu_memory_usage_label"), kInfoStyle);
    startButton(*ui.memoryUsageCleanButton);
    ui.memoryUsageCleanButton->setAccessibleName(localizedText("menu_release_ram_label"));

    plinth::setFrame(*ui.leftLine, "LineView");

    plinth::setFrame(*ui.junkFilesView, kCardView);
    plinth::addShadow(*ui.junkFilesView, shadow, 1.0, QSizeF(0, -1));
    setStyledText(*ui.junkFilesLabel, QString::fromStdString(progressText("menu_junk_files_calculate_label")),
                  kTitleStyle);
    setStyledText(*ui.junkFilesInfoLabel, localizedText("menu_junk_files_label"), kInfoStyle);
    startButton(*ui.junkFilesCleanButton);
    // Disabled until the card has a total: updateJunkFilesCard or junkScanFinished enables it.
    ui.junkFilesCleanButton->setEnabled(false);
    ui.junkFilesCleanButton->setAccessibleName(localizedText("menu_clean_junk_files_label"));

    plinth::setFrame(*ui.rightLine, "LineView");

    plinth::setFrame(*ui.launcherButton, kLaunchButtonOff);
    ui.launcherButton->setText(localizedText("menu_open_app_label"));
    plinth::setTitleStyle(*ui.launcherButton, kLaunchButtonOff);
    hoverStyle(*ui.launcherButton, kLaunchButtonOn, kLaunchButtonOff);

    rebuildGauge();

    const QString preferenceTip = localizedText("tips_pop_preference_label");
    ui.preferenceButton->setToolTip(preferenceTip);
    ui.preferenceButton->setAccessibleName(preferenceTip);
    panel::setImage(*ui.preferenceButton, "PreferenceIcon");
}

void PopupMenuViewController::rebuildGauge()
{
    QWidget& holder = *ui_->memoryUsageProgressView;
    // The QPointer is null before the first build or after Qt deleted the gauge with its holder.
    if (circleProgressView_) {
        // Detached at once, so the new gauge is the only one ever attached.
        circleProgressView_->setParent(nullptr);
        // Holding the detached gauge here deletes it when this block ends, since it no longer has
        // a parent to do so.
        const std::unique_ptr<plinth::PlinthCircleProcessView> previous(circleProgressView_.data());
    }
    // Inset by 2 pixels on each side: a 60 by 60 holder gives a 56 by 56 gauge at (2, 2). The
    // holder becomes its parent.
    auto gauge = std::make_unique<plinth::PlinthCircleProcessView>(holder.rect().adjusted(2, 2, -2, -2), 10.0,
                                                                   plinth::uiColor("Color-2", 1.0),
                                                                   "PlinthCircleProcessView", &holder);
    // Sent below the holder's other children, so they draw over the ring.
    gauge->lower();
    gauge->setProgress(services_.state->lastMemoryPercent);
    gauge->setAccessibleName(localizedText("menu_memory_usage_label"));
    gauge->show();
    // The QPointer clears itself if Qt deletes the gauge, so later calls test it before use.
    circleProgressView_ = gauge.release(); // owned by its holder from here on
}

std::optional<double> PopupMenuViewController::monitorInterval() const
{
    // An invalidated timer still sits in timer_, so validity, not presence, tells whether readings
    // run.
    if (timer_ && timer_->isValid()) {
        return timer_->timeInterval();
    }
    return std::nullopt;
}

void PopupMenuViewController::scheduleMonitorTimer(double interval)
{
    // One memory timer at most, whoever starts it.
    invalidateMonitorTimer();
    // Repeats every interval; the guarded callback stops reaching the controller once it is gone,
    // and the destructor also invalidates the timer.
    timer_ = dispatch::current().scheduledTimer(
        interval, true,
        self_.guarded([](PopupMenuViewController& controller, dispatch::Timer&) { controller.monitorStatus(); }));
}

void PopupMenuViewController::invalidateMonitorTimer()
{
    if (timer_) {
        timer_->invalidate();
    }
}

void PopupMenuViewController::monitorStatus()
{
    // The reader is copied into the block, so the worker never touches the controller; only the
    // main-queue block locks the handle.
    dispatch::current().asyncGlobal([self = self_.handle(), getRamPercent = services_.getRamPercent] {
        const auto fraction = getRamPercent();
        if (!fraction) {
            return; // the card keeps what it shows
        }
        // The raw fraction crosses to the main thread, where formatting and the store happen.
        dispatch::current().asyncMain([self, value = *fraction] {
            if (PopupMenuViewController* controller = self.lock()) {
                controller->showMemoryPercent(value);
            }
        });
    });
}

void PopupMenuViewController::showMemoryPercent(double fraction)
{
    if (memoryReleaseRunning_) {
        return; // a reading taken before the click must not cover the release's "0%"
    }
    // One conversion gives both the label text and the gauge value, so the two always agree.
    const auto percent = figures::memoryPercent(fraction);
    // Restyled only when the text changes: a panel whose figure stands still
    // costs next to nothing per tick.
    plinth::updateStyledText(*ui_->memoryUsageLabel, QString::fromStdString(percent.text), kTitleStyle);
    if (circleProgressView_) {
        circleProgressView_->setProgress(percent.gauge);
        circleProgressView_->setAccessibleDescription(QString::fromStdString(percent.text));
    }
    services_.state->lastMemoryPercent = percent.gauge;
}

void PopupMenuViewController::cleanMemoryAction(QAbstractButton& sender)
{
    // Order: the button is disabled against a second click, the timer is stopped, and the flag is
    // set before the card reads 0%, so a reading already queued is dropped.
    services_.reportUsageEvent(reporting::kCleanRamEvent, "", "");
    sender.setEnabled(false);
    invalidateMonitorTimer();
    memoryReleaseRunning_ = true;
    if (circleProgressView_) {
        circleProgressView_->setProgress(0);
    }
    setStyledText(*ui_->memoryUsageLabel, QStringLiteral("0%"), kTitleStyle);

    // The button may be deleted before the release ends; the QPointer then reads null and the
    // button is skipped.
    QPointer<QAbstractButton> button(&sender);
    // The release starts kResultDelay (0.2 s) later on the main queue, and not at all if the
    // controller is gone by then.
    dispatch::current().asyncAfterMain(kResultDelay, self_.guarded([button](PopupMenuViewController& controller) {
        // The completion may come on any thread and after this controller is
        // gone: it keeps its own copy of the reporter and the log.
        const ClassicPanelServices& services = controller.services_;
        services.freeUpRam(
            [self = controller.self_.handle(), button, report = services.reportUsageEvent,
             log = services.log](bool released, const std::string& amount, const std::optional<std::string>& error) {
                // Widget and flag changes go back to the main queue; readings restart at
                // kReleaseMonitorInterval (2 s) rather than 5 s, and only for a shown panel.
                dispatch::current().asyncMain([self, button] {
                    if (button) {
                        button->setEnabled(true);
                    }
                    PopupMenuViewController* panel = self.lock();
                    if (panel) {
                        panel->memoryReleaseRunning_ = false;
                    }
                    // A panel closed meanwhile reads nothing until it opens again.
                    if (panel && panel->appeared_) {
                        panel->scheduleMonitorTimer(kReleaseMonitorInterval);
                    }
                });
                // The result event carries "true" or "false" and the released amount in kilobytes,
                // sent through the copies captured above.
                report(reporting::kCleanRamResultEvent, released ? "true" : "false",
                       panel::kilobytesFromReleasedAmount(amount));
                if (!released) {
                    log(LogLevel::error, error.value_or("Releasing memory failed without saying why"));
                }
            });
    }));
}

const std::vector<std::string>& PopupMenuViewController::scanURLs()
{
    // The folder list is asked for once per controller and reused by every later scan.
    if (!scanURLs_) {
        scanURLs_ = services_.junkFolderURLs();
    }
    return *scanURLs_;
}

void PopupMenuViewController::setJunkFilesText(const std::string& text)
{
    setStyledText(*ui_->junkFilesLabel, QString::fromStdString(text), kTitleStyle);
}

void PopupMenuViewController::updateJunkFilesCard()
{
    ClassicPanelState& state = *services_.state;
    // A running clean wins over any held list, because the list still holds the files being
    // deleted.
    if (state.cleanRunning) {
        // Reopened while a clean runs: its result moves the card on.
        setJunkFilesText(progressText("cleaning_title"));
        return;
    }
    // An empty list, held at start or found empty by the last scan, leads to a new scan; a filled
    // one is shown without rescanning.
    if (!state.junkFileList->empty()) {
        setJunkFilesText(figures::storageText(totalSize(*state.junkFileList)));
        ui_->junkFilesCleanButton->setEnabled(true);
        return;
    }
    startJunkScan();
}

void PopupMenuViewController::startJunkScan()
{
    ClassicPanelState& state = *services_.state;
    // The flag lives in the shared state, so a scan started by an earlier panel also blocks one
    // from this panel.
    if (state.scanRunning) {
        return; // the scan asked for earlier answers this panel too
    }
    services_.log(LogLevel::debug, kStartScanLog);
    state.scanRunning = true;
    // The cached folder list is copied into the call. The state pointer outlives any controller;
    // with the default it is the process's own state.
    services_.scanJunkFile(scanURLs(), [self = self_.handle(), state = &state](vigil::JunkFileList files) {
        dispatch::current().asyncMain([self, state, files = std::move(files)]() mutable {
            if (PopupMenuViewController* controller = self.lock()) {
                controller->junkScanFinished(std::move(files));
            } else {
                // With no controller left the result is still stored, so the next panel shows it
                // without a scan.
                state->scanRunning = false;
                state->junkFileList = std::make_shared<const vigil::JunkFileList>(std::move(files));
            }
        });
    });
}

void PopupMenuViewController::junkScanFinished(vigil::JunkFileList files)
{
    ClassicPanelState& state = *services_.state;
    state.scanRunning = false;
    state.junkFileList = std::make_shared<const vigil::JunkFileList>(std::move(files));
    const std::int64_t total = totalSize(*state.junkFileList);
    services_.log(LogLevel::debug, kScanDoneLog);
    setJunkFilesText(figures::storageText(total));
    ui_->junkFilesCleanButton->setEnabled(true);
}

void PopupMenuViewController::cleanJunkFilesAction(QAbstractButton& sender)
{
    ClassicPanelState& state = *services_.state;
    // Copying the pointer pins this list for the worker even if a scan replaces the state's list
    // meanwhile.
    const auto files = state.junkFileList;
    // The info is the total in thousands of bytes: a 2500-byte list reports "2.5".
    services_.reportUsageEvent(reporting::kCleanJunkFilesEvent, cleanJunkFilesEventInfo(totalSize(*files)), "");
    sender.setEnabled(false);
    invalidateMonitorTimer();
    setJunkFilesText(progressText("cleaning_title"));

    // Deleting many thousand files takes seconds: on a worker, so the desktop
    // panel stays responsive. The steps the user sees keep their order.
    state.cleanRunning = true;
    dispatch::current().asyncGlobal(
        [self = self_.handle(), files, clean = services_.cleanJunkFile, log = services_.log, state = &state] {
            CleanResult result = clean(*files);
            if (result.first == vigil::JunkFileScanService::DeleteStatus::stopped) {
                // The agent is quitting: the main loop will not show this result, so say here what was done.
                log(LogLevel::info, kCleanStoppedLog + result.second);
            }
            dispatch::current().asyncAfterMain(kResultDelay, [self, state, result = std::move(result)] {
                // Cleared even when the controller is gone, so a later panel does not keep showing
                // the cleaning text.
                state->cleanRunning = false;
                if (PopupMenuViewController* controller = self.lock()) {
                    controller->showCleanResult(result);
                }
            });
        });
}

void PopupMenuViewController::showCleanResult(const CleanResult& result)
{
    const auto& [status, message] = result;
    // The done text stays until a new scan's total replaces it; the event carries both the
    // formatted pair and the raw message.
    setJunkFilesText(progressText("clean_done_title"));
    services_.reportUsageEvent(reporting::kCleanJunkFilesResultEvent, cleanResultEventInfo(status, message), message);
    // The memory card reads again once the clean is over, unless a memory
    // release runs (its end starts the readings) or has already started them.
    if (appeared_ && !memoryReleaseRunning_ && !monitorInterval()) {
        scheduleMonitorTimer(kMonitorInterval);
    }
    // Only a completed clean rescans. Any other status keeps the held list and leaves the clean
    // button disabled until the panel next appears and its build and card update run again.
    if (status == vigil::JunkFileScanService::DeleteStatus::completed) {
        startJunkScan();
    } else {
        services_.log(LogLevel::error, kCleanErrorLog + message);
    }
}

void PopupMenuViewController::launchMainAppAction(QAbstractButton&)
{
    panel::runMainAppCommand(panel::MainAppCommand::launch, services_.reportUsageEvent, *services_.workspace);
}

void PopupMenuViewController::launchPreferenceAction(QAbstractButton& sender)
{
    // Acts only when the configuration attached the menu and the click came from the preference
    // button itself.
    if (attachedMenu_ != nullptr && &sender == ui_->preferenceButton) {
        panel::dropDownFrom(*attachedMenu_, sender);
    }
}

void PopupMenuViewController::openAboutPage()
{
    panel::runMainAppCommand(panel::MainAppCommand::about, services_.reportUsageEvent, *services_.workspace);
}

void PopupMenuViewController::openFeedbackPage()
{
    panel::runMainAppCommand(panel::MainAppCommand::feedback, services_.reportUsageEvent, *services_.workspace);
}

void PopupMenuViewController::openPreferencePage()
{
    panel::runMainAppCommand(panel::MainAppCommand::preference, services_.reportUsageEvent, *services_.workspace);
}

void PopupMenuViewController::quitMenuAction()
{
    // By default this quits the Qt application's event loop.
    services_.terminate();
}

} // namespace vantrel::classic
