/*
 * Drives the tray dashboard. loadView builds the interface and wires the four buttons;
 * viewWillAppear fills every card from the stored LastFigureTexts and starts the refresh and the
 * network meter; viewWillDisappear stops both. Each refresh (getSystemInfo) reads the
 * DashboardFigureSource, writes each new text back to LastFigureTexts and updates only the labels
 * that changed. Work that arrives later (network samples, the delayed RAM release and its
 * completion) reaches the controller through self_, so it is dropped once the controller is gone.
 * ui_'s outlets exist only after view() has run loadView, which viewWillAppear ensures before
 * build.
 */
#include "panel/PlinthPopupMenuViewController.h"

#include "panel/CardDetailPopup.h"

#include "ui_PopupMenuView.h"

#include "panel/TemperatureText.h"
#include "panel/PanelImages.h"
#include "panel/ReleasedAmount.h"

#include "Services/LogService.h"
#include "metrics/figures/FigureTexts.h"
#include "platform/PlinthUITools/PlinthLocalization.h"
#include "platform/PlinthUITools/PlinthPalette.h"
#include "platform/PlinthUITools/PlinthStyling.h"
#include "reporting/UsageEventNames.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <utility>

namespace vantrel::panel {
namespace {

// Frame and style names passed to plinth's styling calls; all four cards share kCardView.
constexpr const char* kCardView = "PlinthPopupMenuCardView";
constexpr const char* kTitleStyle = "PlinthPopupMenuCardTitleLabel";
constexpr const char* kValueStyle = "PlinthPopupMenuCardValueLabel";
constexpr const char* kSubTitleStyle = "PlinthPopupMenuCardSubTitleLabel";
constexpr const char* kLaunchButton = "PlinthPopupMenuLaunchButton";

using plinth::localizedText;
using plinth::setStyledText;

// A refreshed figure: restyled only when its text changed, so a panel whose
// figures stand still costs next to nothing per tick.
void setFigure(QLabel& label, const std::string& text)
{
    plinth::updateStyledText(label, QString::fromStdString(text), kValueStyle);
}

// Fills each service left empty with the agent's own, while history stays as given. For example,
// PopupMenuServices{} ends with the live figure source, a do-nothing reporter, the desktop
// workspace, RAMService::freeUpRam, QCoreApplication::quit and the shared LastFigureTexts.
PopupMenuServices withDefaults(PopupMenuServices services)
{
    if (!services.figures) {
        services.figures = makeLiveFigureSource();
    }
    if (!services.reportUsageEvent) {
        // Never left empty: every action calls reportUsageEvent without checking it first.
        services.reportUsageEvent = [](std::string_view, std::string_view, std::string_view) {};
    }
    // The actions and build dereference workspace and lastFigureTexts directly, so neither may
    // stay null.
    if (services.workspace == nullptr) {
        services.workspace = &Workspace::sharedWorkspace();
    }
    if (!services.freeUpRam) {
        services.freeUpRam = [](vigil::RAMService::FreeUpRamFinish finish) {
            vigil::RAMService::freeUpRam(std::move(finish));
        };
    }
    if (!services.terminate) {
        services.terminate = [] { QCoreApplication::quit(); };
    }
    if (services.lastFigureTexts == nullptr) {
        services.lastFigureTexts = &LastFigureTexts::shared();
    }
    return services;
}

} // namespace

PlinthPopupMenuViewController::PlinthPopupMenuViewController(PopupMenuServices services)
    : services_(withDefaults(std::move(services))), ui_(std::make_unique<Ui::PopupMenuView>())
{
    // Done in the constructor because the preference menu is a member rather than an outlet, so it
    // exists before any view is loaded.
    rebuildPreferenceMenuOnOpening(preferenceMenu_, preferenceMenuActionsOf(*this));
}

PlinthPopupMenuViewController::~PlinthPopupMenuViewController()
{
    // Stops the refresh even if the panel is destroyed without disappearing first.
    services_.figures->stopRefresh();
}

// Reached through view(). setupUi creates every outlet that build and getSystemInfo use, and each
// click goes to its member action. The detail popup takes the four cards in order, plus the
// history, which may be null.
std::unique_ptr<QWidget> PlinthPopupMenuViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    ui_->setupUi(view.get());
    // The interface file's four actions.
    connectAction(*ui_->releaseStorageButton, &PlinthPopupMenuViewController::releaseStorageButtonAction);
    connectAction(*ui_->releaseRamButton, &PlinthPopupMenuViewController::releaseRamButtonAction);
    connectAction(*ui_->openAppButton, &PlinthPopupMenuViewController::openAppButtonAction);
    connectAction(*ui_->preferenceButton, &PlinthPopupMenuViewController::preferenceButtonAction);
    cardDetailPopup_ = std::make_unique<CardDetailPopup>(
        *view, std::array<QWidget*, 4>{ui_->cardView1, ui_->cardView2, ui_->cardView3, ui_->cardView4},
        services_.history);
    return view;
}

void PlinthPopupMenuViewController::viewWillAppear()
{
    plinth::PlinthViewController::viewWillAppear();
    view(); // the outlets below exist from here on
    // Attached before build; preferenceButtonAction does nothing while attachedMenu_ is null.
    attachedMenu_ = &preferenceMenu_;
    build();

    // The refresh at once, from the latest tick's reading where the agent's
    // heartbeat already runs.
    services_.figures->startRefresh(refresh(), true);
    // The meter's handler may run on the measuring thread. It stores both texts through the
    // LastFigureTexts pointer, under that object's lock, and touches labels only from the main
    // queue, and only if the weak handle still finds the controller.
    LastFigureTexts* texts = services_.lastFigureTexts;
    services_.figures->startNetworkMonitor(
        [self = self_.handle(), texts](double, const std::optional<std::string>& downloadText, double,
                                       const std::optional<std::string>& uploadText) {
            // A missing rate falls back to the initial rate text, so two texts are always stored.
            const std::string download = downloadText.value_or(std::string(figures::kInitialRateText));
            const std::string upload = uploadText.value_or(std::string(figures::kInitialRateText));
            texts->setNetworkTexts(download, upload);
            dispatch::current().asyncMain([self, download, upload] {
                if (PlinthPopupMenuViewController* controller = self.lock()) {
                    controller->networkSpeedChanged(download, upload);
                }
            });
        });
    // Set after starting. A RAM release that completes while this is false leaves the refresh
    // stopped.
    appeared_ = true;

    services_.reportUsageEvent(reporting::kOpenEvent, "", "");
}

void PlinthPopupMenuViewController::viewWillDisappear()
{
    plinth::PlinthViewController::viewWillDisappear();
    // Cleared first, so a release completion that reaches the main thread after closing does not
    // restart the refresh.
    appeared_ = false;
    if (cardDetailPopup_) {
        cardDetailPopup_->hide();
    }
    services_.figures->stopNetworkMonitor();
    services_.figures->stopRefresh();
}

void PlinthPopupMenuViewController::build()
{
    Ui::PopupMenuView& ui = *ui_;
    // One locked copy, read once and used for all six value labels.
    const auto texts = services_.lastFigureTexts->texts();
    QWidget& panel = view();

    // Light whatever the desktop's theme: the panel's colours are designed for it.
    panel.setPalette(plinth::lightPalette());
    plinth::setFrame(panel, "PlinthPopupMenuView");

    plinth::setFrame(*ui.cardView1, kCardView);
    setStyledText(*ui.cpuLoadLabel, localizedText("menu_cpu_load_label"), kTitleStyle);
    setStyledText(*ui.cpuLoadValueLabel, QString::fromStdString(texts.lastCpuLoadText), kValueStyle);
    setStyledText(*ui.cpuTempLabel, localizedText("menu_cpu_temp_label"), kTitleStyle);
    setStyledText(*ui.cpuTempValueLabel, QString::fromStdString(texts.lastCpuTempText), kValueStyle);

    plinth::setFrame(*ui.cardView2, kCardView);
    setStyledText(*ui.networkLabel, localizedText("menu_network_label"), kTitleStyle);
    // setImage redraws only when the name, size or scale differs from what is shown, so rebuilding
    // at each opening costs little.
    setImage(*ui.downImage, "DownloadIcon");
    ui.downImage->setAccessibleName(localizedText("menu_download_label"));
    setStyledText(*ui.downValueLabel, QString::fromStdString(texts.lastDownloadText), kValueStyle);
    setImage(*ui.upImage, "UploadIcon");
    ui.upImage->setAccessibleName(localizedText("menu_upload_label"));
    setStyledText(*ui.upValueLabel, QString::fromStdString(texts.lastUploadText), kValueStyle);

    // A fresh reading at each opening (not each tick): space freed by a clean or
    // filled by a download shows the next time the panel opens.
    disk_ = services_.figures->readStorage();
    plinth::setFrame(*ui.cardView3, kCardView);
    // With no reading, the card is titled "/" with no total, and getSystemInfo leaves its figure
    // at the stored text because disk_ is empty.
    setStyledText(*ui.storageLabel, QString::fromStdString(disk_ ? disk_->name : std::string("/")), kTitleStyle);
    setStyledText(*ui.storageTotalLabel,
                  QString::fromStdString(disk_ ? figures::storageCapacityText(disk_->capacity) : std::string()),
                  kSubTitleStyle);
    setStyledText(*ui.storageValueLabel, QString::fromStdString(texts.lastStorageText), kValueStyle);
    setImage(*ui.releaseStorageButton, "ReleaseStorageIcon");
    ui.releaseStorageButton->setAccessibleName(localizedText("menu_release_storage_label"));
    ui.releaseStorageButton->setToolTip(localizedText("menu_release_storage_label"));

    plinth::setFrame(*ui.cardView4, kCardView);
    setStyledText(*ui.ramLabel, localizedText("menu_ram_label"), kTitleStyle);
    const std::string total = figures::memoryTotalText(services_.figures->memoryTotalGigabytes());
    setStyledText(*ui.ramTotalLabel, QString::fromStdString(total), kSubTitleStyle);
    setStyledText(*ui.ramValueLabel, QString::fromStdString(texts.lastRamText), kValueStyle);
    setImage(*ui.releaseRamButton, "ReleaseRamIcon");
    ui.releaseRamButton->setAccessibleName(localizedText("menu_release_ram_label"));
    ui.releaseRamButton->setToolTip(localizedText("menu_release_ram_label"));

    plinth::setFrame(*ui.openAppButton, kLaunchButton);
    ui.openAppButton->setText(localizedText("menu_open_app_label"));
    plinth::setTitleStyle(*ui.openAppButton, kLaunchButton);

    setImage(*ui.preferenceButton, "PreferenceIcon");
    ui.preferenceButton->setAccessibleName(localizedText("tips_pop_preference_label"));
    ui.preferenceButton->setToolTip(localizedText("tips_pop_preference_label"));
}

// Each figure read successfully goes both to LastFigureTexts, for the next opening, and to its
// label. A figure that cannot be read leaves both untouched; the temperature is the exception and
// always gets a text.
void PlinthPopupMenuViewController::getSystemInfo()
{
    Ui::PopupMenuView& ui = *ui_;
    LastFigureTexts& texts = *services_.lastFigureTexts;
    DashboardFigureSource& source = *services_.figures;

    if (const auto load = figures::panelCPULoadText(source.sampleCPULoad())) {
        texts.setCpuLoadText(*load);
        setFigure(*ui.cpuLoadValueLabel, *load);
    }
    // Uses the reading taken at build, so free space changes between openings, not between ticks.
    if (disk_) {
        const std::string free = figures::storageText(disk_->available);
        texts.setStorageText(free);
        setFigure(*ui.storageValueLabel, free);
    }
    // A failed reading keeps the figure last shown, as a CPU load without ticks does.
    if (const double used = source.memoryStatistics().used; std::isfinite(used)) {
        const std::string text = figures::usedMemoryText(used);
        texts.setRamText(text);
        setFigure(*ui.ramValueLabel, text);
    }
    // When there is a reading, or when a sensor exists whose reading failed (celsius is then
    // nullopt), the text comes from temperatureText. With neither, the localized no-sensor label
    // is stored and shown instead.
    const auto celsius = source.cpuTemperature();
    const std::string temperature = celsius || source.hasCpuTemperatureSensor()
                                        ? temperatureText(celsius)
                                        : plinth::localizedString("menu_detail_no_sensor_label");
    texts.setCpuTempText(temperature);
    setFigure(*ui.cpuTempValueLabel, temperature);
}

// Runs only on the main thread, posted from the meter's handler.
void PlinthPopupMenuViewController::networkSpeedChanged(const std::optional<std::string>& downloadText,
                                                        const std::optional<std::string>& uploadText)
{
    setFigure(*ui_->downValueLabel, figures::rateTextOrInitial(downloadText));
    setFigure(*ui_->upValueLabel, figures::rateTextOrInitial(uploadText));
}

// The guarded callable calls getSystemInfo only while self_ still finds the controller, so a
// refresh that outlives the controller does nothing.
std::function<void()> PlinthPopupMenuViewController::refresh()
{
    return self_.guarded([](PlinthPopupMenuViewController& controller) { controller.getSystemInfo(); });
}

void PlinthPopupMenuViewController::scheduleRefreshTimer()
{
    // One refresh at most: a release that ends after the panel reopened must
    // not leave a second one running (a new start replaces the old).
    services_.figures->startRefresh(refresh(), false);
}

// The refresh is stopped so no tick overwrites the "..." placeholder during the release. After
// kReleaseDelay the release starts, if the controller still exists. The button is re-enabled and
// the refresh resumes only when freeUpRam calls its completion.
void PlinthPopupMenuViewController::releaseRamButtonAction(QAbstractButton& sender)
{
    services_.reportUsageEvent(reporting::kCleanRamEvent, "", "");
    sender.setEnabled(false);
    services_.figures->stopRefresh();
    setStyledText(*ui_->ramValueLabel, QStringLiteral("..."), kValueStyle);

    // Becomes null if the button is deleted first, and the completion then skips re-enabling it.
    QPointer<QAbstractButton> button(&sender);
    dispatch::current().asyncAfterMain(kReleaseDelay, self_.guarded([button](
                                                                        PlinthPopupMenuViewController& controller) {
        // The completion may come on any thread and after this controller is
        // gone: it keeps its own copy of the reporter.
        UsageEventReport report = controller.services_.reportUsageEvent;
        controller.services_.freeUpRam([self = controller.self_.handle(), button,
                                        report](bool released, const std::string& amount,
                                                const std::optional<std::string>& error) {
            // Widget and controller work happens back on the main thread. The report and the log
            // below run on whichever thread called the completion.
            dispatch::current().asyncMain([self, button] {
                if (button) {
                    button->setEnabled(true);
                }
                // A panel closed meanwhile samples nothing until it opens again.
                if (PlinthPopupMenuViewController* panel = self.lock(); panel && panel->appeared_) {
                    panel->scheduleRefreshTimer();
                }
            });
            // Details are "true" or "false", then the released amount converted by
            // kilobytesFromReleasedAmount.
            report(reporting::kCleanRamResultEvent, released ? "true" : "false", kilobytesFromReleasedAmount(amount));
            if (!released) {
                logError(error.value_or("Releasing memory failed without saying why"));
            }
        });
    }));
}

// The click only sends the junk-scan command URL; the main application does the freeing.
void PlinthPopupMenuViewController::releaseStorageButtonAction(QAbstractButton&)
{
    runMainAppCommand(MainAppCommand::scanJunkFiles, services_.reportUsageEvent, *services_.workspace);
}

void PlinthPopupMenuViewController::openAppButtonAction(QAbstractButton&)
{
    runMainAppCommand(MainAppCommand::launch, services_.reportUsageEvent, *services_.workspace);
}

void PlinthPopupMenuViewController::preferenceButtonAction(QAbstractButton& sender)
{
    // Only the panel's own preference button, and only after viewWillAppear has attached the menu;
    // any other sender does nothing.
    if (attachedMenu_ != nullptr && &sender == ui_->preferenceButton) {
        dropDownFrom(*attachedMenu_, sender);
    }
}

void PlinthPopupMenuViewController::openAboutPage()
{
    // About launches the main application first, so two URLs reach the workspace in order.
    runMainAppCommand(MainAppCommand::about, services_.reportUsageEvent, *services_.workspace);
}

void PlinthPopupMenuViewController::openFeedbackPage()
{
    runMainAppCommand(MainAppCommand::feedback, services_.reportUsageEvent, *services_.workspace);
}

void PlinthPopupMenuViewController::openPreferencePage()
{
    runMainAppCommand(MainAppCommand::preference, services_.reportUsageEvent, *services_.workspace);
}

void PlinthPopupMenuViewController::quitMenuAction()
{
    services_.terminate();
}

std::unique_ptr<plinth::PlinthViewController> makePopupMenuViewController(UsageEventReport reportUsageEvent,
                                                                          figures::FigureHistory* history)
{
    // Only the reporter and history are given here; withDefaults fills in the rest.
    PopupMenuServices services;
    services.reportUsageEvent = std::move(reportUsageEvent);
    services.history = history;
    return std::make_unique<PlinthPopupMenuViewController>(std::move(services));
}

} // namespace vantrel::panel
