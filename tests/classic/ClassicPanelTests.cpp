/*
 * Drives the classic popup panel controller through the fixture's clock, memory readings, scan,
 * clean and release callbacks and event log, and checks what its labels, gauge, buttons, reading
 * timer and log show. Each test makes a controller and calls viewWillAppear before anything else.
 * Time moves only through clock.advance or clock.runUntilIdle, so work deferred to the main queue
 * shows only after the clock runs. Memory readings are taken from percents in order, a
 * std::nullopt giving no reading. scanFinish and releaseFinish hold the library's pending
 * callbacks, which the tests call by hand.
 */
#include "ClassicFixture.h"

#include "classic/PanelDesignChoice.h"
#include "panel/PlinthPopupMenuViewController.h"
#include "platform/PlinthUI/PlinthCircleProcessView.h"
#include "support/MenuChoice.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace vantrel::testing {
namespace {

using ClassicPanel = ClassicPanelTest;
using vigil::JunkFileScanService;

// The kit's gauge declares no meta-object of its own, so a cast tells it apart.
int gaugesAttached(const classic::PopupMenuViewController& controller)
{
    // findChildren searches recursively by default, so a gauge nested deeper under the progress
    // view also counts; the count lets a test see that reopening adds no second gauge.
    const auto children = controller.outlets().memoryUsageProgressView->findChildren<QWidget*>();
    return static_cast<int>(std::count_if(children.begin(), children.end(), [](QWidget* child) {
        return dynamic_cast<plinth::PlinthCircleProcessView*>(child) != nullptr;
    }));
}

// A first opening has no reading yet, so both values show "Calculating ...", the gauge is 0 and
// the clean button stays disabled; the fixed texts and the preference menu come from the same
// viewWillAppear.
TEST_F(ClassicPanel, FirstOpeningShowsCalculatingAndAnEmptyGaugeAndAReopeningTheLastPercent)
{
    auto controller = makeController();
    controller->viewWillAppear();
    const auto& ui = controller->outlets();

    EXPECT_EQ(text(ui.memoryUsageLabel), "Calculating ...");
    EXPECT_EQ(text(ui.junkFilesLabel), "Calculating ...");
    EXPECT_EQ(controller->circleProgressView()->progress(), 0);
    EXPECT_FALSE(ui.junkFilesCleanButton->isEnabled());
    EXPECT_EQ(text(ui.titleLabel), "Vantrel");
    EXPECT_EQ(text(ui.memoryUsageInfoLabel), "Memory Usage");
    EXPECT_EQ(text(ui.junkFilesInfoLabel), "Junk Files");
    EXPECT_EQ(ui.launcherButton->text().toStdString(), "Open Vantrel");
    // The preference button's tooltip and accessible name must be the same text.
    EXPECT_EQ(ui.preferenceButton->toolTip(), ui.preferenceButton->accessibleName());
    EXPECT_TRUE(controller->isPreferenceMenuAttached());
    // The card update asks for a scan before the opening is reported.
    EXPECT_EQ(log, (std::vector<std::string>{"debug Assistant Menu: Start Scan Junk Files",
                                             "scan file:///home/user/.cache", "event MenuAssistant:Open [] []"}));

    // One 63% reading at the 5-second mark; closing and reopening must then show it at once, as
    // the text and as the gauge's integer 63, without waiting for a new reading.
    percents = {0.63};
    clock.advance(5.0);
    controller->viewWillDisappear();
    controller->viewWillAppear();
    EXPECT_EQ(text(ui.memoryUsageLabel), "63%");
    EXPECT_EQ(controller->circleProgressView()->progress(), 63);
    // The reopening must reuse the gauge it built the first time rather than attach another.
    EXPECT_EQ(gaugesAttached(*controller), 1);
}

// With 0.456 the label rounds to 46% while the gauge and lastMemoryPercent truncate to 45; with
// 0.999 the label shows 100% and the stored value is 99.
TEST_F(ClassicPanel, ReadsMemoryFiveSecondsAfterOpeningRoundingTheTextAndTruncatingTheGauge)
{
    auto controller = makeController();
    controller->viewWillAppear();
    percents = {0.456, std::nullopt, 0.999};
    // One millisecond short of the first reading, which falls exactly 5 s after opening.
    clock.advance(4.999);
    EXPECT_EQ(readings, 0);
    clock.advance(0.001);
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(text(controller->outlets().memoryUsageLabel), "46%");
    EXPECT_EQ(controller->circleProgressView()->progress(), 45);
    EXPECT_EQ(state.lastMemoryPercent, 45);
    // The gauge's accessible description follows the rounded label, not the truncated progress.
    EXPECT_EQ(controller->circleProgressView()->accessibleDescription().toStdString(), "46%");

    clock.advance(5.0); // no reading: the card keeps what it shows
    EXPECT_EQ(text(controller->outlets().memoryUsageLabel), "46%");
    EXPECT_EQ(state.lastMemoryPercent, 45);
    clock.advance(5.0);
    EXPECT_EQ(text(controller->outlets().memoryUsageLabel), "100%");
    EXPECT_EQ(state.lastMemoryPercent, 99);

    // Closing clears the timer; the missing reading still counts, so the total stays at three
    // however long the clock then runs.
    controller->viewWillDisappear();
    EXPECT_FALSE(controller->monitorInterval());
    clock.advance(60.0);
    EXPECT_EQ(readings, 3);
}

// Runs once for a release the library reports as done and once for a refused one; both must end
// with the button enabled and a 2-second reading timer.
TEST_F(ClassicPanel, ReleaseShowsZeroCallsTheLibraryLaterAndReadsEveryTwoSecondsAfterwards)
{
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released);
        auto controller = makeController();
        controller->viewWillAppear();
        const auto& ui = controller->outlets();
        percents = {0.5};
        clock.advance(5.0);
        log.clear();

        // The click itself, before any time passes, disables the button, zeroes the text and gauge
        // and stops the reading timer.
        ui.memoryUsageCleanButton->click();
        EXPECT_FALSE(ui.memoryUsageCleanButton->isEnabled());
        EXPECT_EQ(text(ui.memoryUsageLabel), "0%");
        EXPECT_EQ(controller->circleProgressView()->progress(), 0);
        EXPECT_FALSE(controller->monitorInterval());
        // The library is asked only 0.2 s after the click, so releaseFinish is still empty a
        // millisecond earlier.
        clock.advance(0.199);
        EXPECT_FALSE(releaseFinish);
        clock.advance(0.001);
        ASSERT_TRUE(releaseFinish);

        releaseFinish(released, "1.5 GB", released ? std::nullopt : std::optional<std::string>("not permitted"));
        // The second entry is copied from the log itself, so only its position is checked, not its
        // text.
        std::vector<std::string> expected{"event MenuAssistant:CleanRam [] []", log[1],
                                          std::string("event MenuAssistant:CleanRamResult [") +
                                              (released ? "true" : "false") + "] [1000000]"};
        // Only a refused release adds its error message to the log.
        if (!released) {
            expected.push_back("error not permitted");
        }
        EXPECT_EQ(log, expected);
        // The result applies on the main queue, so the enabled button and the new interval show
        // only after the clock runs.
        clock.runUntilIdle();
        EXPECT_TRUE(ui.memoryUsageCleanButton->isEnabled());
        EXPECT_EQ(controller->monitorInterval(), 2.0);

        // At 1.999 s the release's 0% still shows; the first reading at 2 s takes 0.25, and the
        // next one 2 s later takes 0.3.
        const int before = readings;
        percents = {0.25, 0.3};
        clock.advance(1.999);
        EXPECT_EQ(text(ui.memoryUsageLabel), "0%");
        clock.advance(0.001);
        EXPECT_EQ(readings, before + 1);
        EXPECT_EQ(text(ui.memoryUsageLabel), "25%");
        clock.advance(2.0);
        EXPECT_EQ(readings, before + 2);
        controller->viewWillDisappear();
        // Cleared so the next pass's ASSERT_TRUE can only see the callback of its own release.
        releaseFinish = nullptr;
    }
}

// A junk clean that ends while a memory release runs, and a reading taken just
// before the release click, leave the release's "0%" and empty gauge alone until
// the release ends; then one 2-second timer reads again.
TEST_F(ClassicPanel, ReleaseKeepsItsZeroThroughACleanEndingAndAnEarlierReading)
{
    state.junkFileList = std::make_shared<const vigil::JunkFileList>(filesOfSizes({10}));
    auto controller = makeController();
    controller->viewWillAppear();
    const auto& ui = controller->outlets();
    // Every reading is 0.4, so any reading that got through would show 40%.
    percents = {0.4, 0.4, 0.4, 0.4, 0.4, 0.4};

    controller->monitorStatus(); // its result is still on its way to the main queue
    // The junk clean starts first, so its result lands while the release clicked right after is
    // still running.
    ui.junkFilesCleanButton->click();
    ui.memoryUsageCleanButton->click();
    clock.advance(0.2); // the clean's result shows, then the release asks the library
    ASSERT_TRUE(releaseFinish);
    EXPECT_EQ(text(ui.junkFilesLabel), "Cleaned ...");
    EXPECT_FALSE(controller->monitorInterval());
    // For twelve seconds of release no reading is taken, and neither the clean's end nor the
    // earlier monitorStatus result overwrites the 0% and the empty gauge.
    const int readingsDuringRelease = readings;
    clock.advance(12.0);
    EXPECT_EQ(readings, readingsDuringRelease);
    EXPECT_EQ(text(ui.memoryUsageLabel), "0%");
    EXPECT_EQ(controller->circleProgressView()->progress(), 0);

    releaseFinish(true, "2 MB", std::nullopt);
    clock.runUntilIdle();
    EXPECT_EQ(controller->monitorInterval(), 2.0);
    // After the release, readings fall at 2, 4 and 6 s, which gives the three extra readings
    // checked below.
    clock.advance(1.999);
    EXPECT_EQ(text(ui.memoryUsageLabel), "0%");
    clock.advance(0.001);
    EXPECT_EQ(text(ui.memoryUsageLabel), "40%");
    clock.advance(4.0);
    EXPECT_EQ(readings, readingsDuringRelease + 3);
    controller->viewWillDisappear();
}

// The release's end re-enables the button even on a closed panel, but no reading timer starts for
// it.
TEST_F(ClassicPanel, ReleaseEndingAfterThePanelClosedStartsNoTimer)
{
    auto controller = makeController();
    controller->viewWillAppear();
    controller->outlets().memoryUsageCleanButton->click();
    clock.advance(0.2);
    controller->viewWillDisappear();
    releaseFinish(true, "300 KB", std::nullopt);
    clock.runUntilIdle();
    EXPECT_TRUE(controller->outlets().memoryUsageCleanButton->isEnabled());
    EXPECT_FALSE(controller->monitorInterval());
}

TEST_F(ClassicPanel, HoverSwitchesFrameAndTitleStyleKeys)
{
    auto controller = makeController();
    controller->viewWillAppear();
    // The launch keys differ in their background: Color-15 (#1F66DB) inside, Color-8 (#2F7BF5) outside.
    plinth::HoverButton& launcher = *controller->outlets().launcherButton;
    // sendEvent delivers synchronously, so each style sheet can be checked right after its event.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&launcher, &enter);
    EXPECT_TRUE(launcher.styleSheet().contains("rgba(31, 102, 219")) << launcher.styleSheet().toStdString();
    QCoreApplication::sendEvent(&launcher, &leave);
    EXPECT_TRUE(launcher.styleSheet().contains("rgba(47, 123, 245")) << launcher.styleSheet().toStdString();

    // The start buttons round only their two bottom corners, hovered or not.
    plinth::HoverButton& clean = *controller->outlets().memoryUsageCleanButton;
    QCoreApplication::sendEvent(&clean, &enter);
    EXPECT_TRUE(clean.styleSheet().contains("background-color: rgba(47, 123, 245")); // Color-8 inside
    EXPECT_TRUE(clean.styleSheet().contains("border-top-left-radius: 0px"));
    EXPECT_TRUE(clean.styleSheet().contains("border-bottom-right-radius: 8px"));
}

TEST_F(ClassicPanel, DarkModeMakesTheEffectViewTransparent)
{
    // The theme mode is set before each controller is made; the middle pixel of the rendered
    // effect view must be fully transparent in dark mode and opaque in light mode.
    for (const auto mode : {plinth::ThemeMode::light, plinth::ThemeMode::dark}) {
        plinth::PlinthKitSettings::setThemeMode(mode);
        auto controller = makeController();
        controller->viewWillAppear();
        QWidget& view = controller->view();
        view.resize(340, 318);
        QWidget& effect = *controller->outlets().effectView;
        effect.resize(340, 318);
        // Filling with transparent first means an alpha left at zero was not painted by the view.
        QImage image(effect.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        effect.render(&image);
        EXPECT_EQ(qAlpha(image.pixel(170, 150)), mode == plinth::ThemeMode::dark ? 0 : 255);
    }
}

TEST_F(ClassicPanel, HeldFilesShowTheirTotalAtOnceAndAnEmptyScanShowsZeroWithTheButtonEnabled)
{
    // 1,000,000 + 500,000 bytes show as 1.5 MB; a held list is shown without starting a scan, so
    // scanFinish stays empty.
    state.junkFileList = std::make_shared<const vigil::JunkFileList>(filesOfSizes({1000000, 500000}));
    auto controller = makeController();
    controller->viewWillAppear();
    const auto& ui = controller->outlets();
    EXPECT_EQ(text(ui.junkFilesLabel), "1.5 MB");
    EXPECT_TRUE(ui.junkFilesCleanButton->isEnabled());
    EXPECT_FALSE(scanFinish);
    // What assistive technology reads: the total itself.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ui.junkFilesLabel)->text(QAccessible::Name).toStdString(),
              "1.5 MB");

    // An empty held list makes the reopening scan again, with the button disabled until the result
    // arrives; an empty result then shows Zero KB with the button enabled.
    state.junkFileList = std::make_shared<const vigil::JunkFileList>();
    controller->viewWillDisappear();
    controller->viewWillAppear();
    ASSERT_TRUE(scanFinish);
    EXPECT_FALSE(ui.junkFilesCleanButton->isEnabled());
    scanFinish({});
    EXPECT_EQ(text(ui.junkFilesLabel), "Calculating ..."); // the result waits for the main queue
    clock.runUntilIdle();
    EXPECT_EQ(text(ui.junkFilesLabel), "Zero KB");
    EXPECT_TRUE(ui.junkFilesCleanButton->isEnabled());
    EXPECT_EQ(log.back(), "debug Assistant Menu: Junk Files Scan Done");
}

TEST_F(ClassicPanel, APanelClosedDuringAScanReceivesItsResultAndAReopeningStartsNoSecondScan)
{
    auto controller = makeController();
    controller->viewWillAppear();
    controller->viewWillDisappear();
    // Moving the callback out leaves the scan pending while scanFinish is empty, so the reopening
    // can be seen to start no second scan.
    auto finish = std::move(scanFinish);
    scanFinish = nullptr;
    controller->viewWillAppear(); // the first scan is still running
    EXPECT_FALSE(scanFinish);

    // The late result reaches the reopened panel: 2000 bytes show as 2 KB, and scanRunning is
    // cleared.
    finish(filesOfSizes({2000}));
    clock.runUntilIdle();
    EXPECT_EQ(state.junkFileList->size(), 1U);
    EXPECT_EQ(text(controller->outlets().junkFilesLabel), "2 KB");
    EXPECT_FALSE(state.scanRunning);
}

TEST_F(ClassicPanel, CleanShowsItsStepsReportsBothEventsAndRescans)
{
    // 4000 + 1000 bytes make 5000, which the clean event reports as 5.0 thousands of bytes.
    state.junkFileList = std::make_shared<const vigil::JunkFileList>(filesOfSizes({4000, 1000}));
    auto controller = makeController();
    controller->viewWillAppear();
    const auto& ui = controller->outlets();
    log.clear();
    // The message holds quotes so that the result event's escaping can be checked.
    cleanResult = {JunkFileScanService::DeleteStatus::completed, "Deleted 2 files \"now\"."};

    ui.junkFilesCleanButton->click();
    EXPECT_FALSE(ui.junkFilesCleanButton->isEnabled());
    EXPECT_EQ(text(ui.junkFilesLabel), "Cleaning ...");
    EXPECT_EQ(log, (std::vector<std::string>{"event MenuAssistant:CleanJunkFiles [5.0] []"}));
    clock.advance(0.199); // the clean runs on a worker; its result shows 0.2 s after it returns
    EXPECT_EQ(log, (std::vector<std::string>{"event MenuAssistant:CleanJunkFiles [5.0] []", "clean 2 files"}));
    EXPECT_EQ(text(ui.junkFilesLabel), "Cleaning ...");
    clock.advance(0.001);
    EXPECT_EQ(text(ui.junkFilesLabel), "Cleaned ...");
    // At 0.2 s the result event carries the status case and the escaped, quoted message, and a new
    // scan starts right after it.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "event MenuAssistant:CleanJunkFiles [5.0] []", "clean 2 files",
                       "event MenuAssistant:CleanJunkFilesResult [(Vigil.JunkFileScanService.DeleteStatus.completed, "
                       "\"Deleted 2 files \\\"now\\\".\")] [Deleted 2 files \"now\".]",
                       "debug Assistant Menu: Start Scan Junk Files", "scan file:///home/user/.cache"}));
    EXPECT_EQ(state.junkFileList->size(), 2U); // held until the rescan answers
    EXPECT_FALSE(ui.junkFilesCleanButton->isEnabled());

    // The memory card reads again once the clean is over.
    EXPECT_EQ(controller->monitorInterval(), 5.0);
    // A rescan of 1234 bytes shows as 1 KB and enables the button again.
    scanFinish(filesOfSizes({1234}));
    clock.runUntilIdle();
    EXPECT_EQ(text(ui.junkFilesLabel), "1 KB");
    EXPECT_TRUE(ui.junkFilesCleanButton->isEnabled());
}

TEST_F(ClassicPanel, FailedCleanLeavesTheButtonDisabledLogsTheMessageAndDoesNotRescan)
{
    auto controller = makeController();
    controller->viewWillAppear();
    // An empty scan first, so the clean reports 0 thousands of bytes and 0 files.
    scanFinish({});
    clock.runUntilIdle();
    const auto& ui = controller->outlets();
    log.clear();
    cleanResult = {JunkFileScanService::DeleteStatus::failed, "1 file could not be deleted:\n\ta.bin"};

    ui.junkFilesCleanButton->click();
    clock.advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "event MenuAssistant:CleanJunkFiles [0] []", "clean 0 files",
                       "event MenuAssistant:CleanJunkFilesResult [(Vigil.JunkFileScanService.DeleteStatus.failed, "
                       "\"1 file could not be deleted:\\n\\ta.bin\")] [1 file could not be deleted:\n\ta.bin]",
                       "error Junk Files Clean Error: 1 file could not be deleted:\n\ta.bin"}));
    // A failed status keeps the button disabled and starts no rescan, so the log ends with the
    // error line.
    EXPECT_FALSE(ui.junkFilesCleanButton->isEnabled());
    EXPECT_EQ(text(ui.junkFilesLabel), "Cleaned ...");

    // Reopening updates the card again.
    scanFinish = nullptr;
    // scanFinish was cleared just before, so a callback present after reopening shows that a new
    // scan started.
    controller->viewWillDisappear();
    controller->viewWillAppear();
    EXPECT_TRUE(scanFinish);
}

TEST_F(ClassicPanel, AReopeningWhileACleanRunsKeepsTheCardCleaning)
{
    state.junkFileList = std::make_shared<const vigil::JunkFileList>(filesOfSizes({10}));
    auto controller = makeController();
    controller->viewWillAppear();
    // Closing and reopening while the clean is pending must keep its "Cleaning ..." text and
    // disabled button; its result still lands at 0.2 s.
    controller->outlets().junkFilesCleanButton->click();
    controller->viewWillDisappear();
    controller->viewWillAppear();
    EXPECT_EQ(text(controller->outlets().junkFilesLabel), "Cleaning ...");
    EXPECT_FALSE(controller->outlets().junkFilesCleanButton->isEnabled());
    clock.advance(0.2);
    EXPECT_EQ(text(controller->outlets().junkFilesLabel), "Cleaned ...");
}

TEST_F(ClassicPanel, CommandsAndMenuAreTheDashboards)
{
    auto controller = makeController();
    controller->viewWillAppear();
    log.clear();
    controller->outlets().launcherButton->click();
    controller->openAboutPage();
    controller->quitMenuAction();
    EXPECT_EQ(
        log, (std::vector<std::string>{"event MenuAssistant:LaunchMainApp [] []", "open cvsvtl://run?main",
                                       "event MenuAssistant:LaunchMainApp [] []", "open cvsvtl://run?main",
                                       "event MenuAssistant:OpenAbout [] []", "open cvsvtl://run?about", "terminate"}));
    // After aboutToShow is emitted, without the menu being shown, it must hold six actions.
    emit controller->preferenceMenu().aboutToShow();
    EXPECT_EQ(controller->preferenceMenu().actions().size(), 6);
}

TEST_F(ClassicPanel, EachMenuItemChosenInTheOpenMenuOpensItsURLAndReportsItsEvent)
{
    auto controller = makeController();
    controller->viewWillAppear();
    controller->view().show();
    for (const auto& item : preferenceMenuItems()) {
        SCOPED_TRACE(item.title);
        // Each item is chosen from a freshly opened menu; the log is cleared after the click, so
        // only the choice's own entries remain.
        controller->outlets().preferenceButton->click();
        log.clear();
        chooseMenuItem(controller->preferenceMenu(), QString::fromUtf8(item.title));
        EXPECT_EQ(log, item.expected);
    }
    controller->viewWillDisappear();
}

TEST_F(ClassicPanel, WithoutItsConfigurationFileThePreferenceButtonShowsNoMenu)
{
    auto services = this->services();
    // With loadUIConfiguration returning false, the preference button gets no menu; the controller
    // is built directly so these altered services reach it.
    services.loadUIConfiguration = [] { return false; };
    classic::PopupMenuViewController controller(std::move(services));
    controller.viewWillAppear();
    EXPECT_FALSE(controller.isPreferenceMenuAttached());
    controller.outlets().preferenceButton->click();
    EXPECT_FALSE(controller.preferenceMenu().isVisible());
}

TEST_F(ClassicPanel, ButtonsAndGaugeHaveLocalizedAccessibleNames)
{
    auto controller = makeController();
    controller->viewWillAppear();
    const auto& ui = controller->outlets();
    EXPECT_EQ(ui.memoryUsageCleanButton->accessibleName().toStdString(), "Release memory");
    EXPECT_EQ(ui.junkFilesCleanButton->accessibleName().toStdString(), "Clean junk files");
    EXPECT_EQ(ui.preferenceButton->accessibleName().toStdString(), "Preferences and more");
    EXPECT_EQ(controller->circleProgressView()->accessibleName().toStdString(), "Memory Usage");
}

TEST_F(ClassicPanel, ThePanelDesignSettingChoosesThePopoversPanel)
{
    // The setting starts as dashboard and is set back to dashboard at the end, so later tests see
    // the same value.
    EXPECT_EQ(plinth::PlinthKitSettings::panelDesign(), plinth::PanelDesign::dashboard);
    plinth::PlinthKitSettings::setPanelDesign(plinth::PanelDesign::classic);
    EXPECT_EQ(plinth::PlinthKitSettings::panelDesign(), plinth::PanelDesign::classic);
    // The factory gets empty services; only the dynamic type of what it returns is checked.
    EXPECT_TRUE(dynamic_cast<classic::PopupMenuViewController*>(classic::makeChosenPopupMenuViewController({}).get()));
    plinth::PlinthKitSettings::setPanelDesign(plinth::PanelDesign::dashboard);
    EXPECT_TRUE(
        dynamic_cast<panel::PlinthPopupMenuViewController*>(classic::makeChosenPopupMenuViewController({}).get()));
}

} // namespace
} // namespace vantrel::testing
