/*
 * Drives the dashboard controller through PanelTest. Each test builds a controller with
 * makeController, which swaps in fresh ScriptedFigures, then calls viewWillAppear, which takes the
 * first sample and starts the meter, and viewWillDisappear, which stops both. Time moves only
 * through the fixture's virtual clock, so the two-second refresh and the 0.2 s release delay are
 * stepped exactly with advance, and work posted to the main queue runs only at runUntilIdle. What
 * the panel does outward is read back from the shared log, which records usage events, opened URLs
 * and terminate in call order, and from the labels' texts.
 */
#include "PanelFixture.h"

#include "app/agent/UIConfigurationLoader.h"
#include "oslinux/logging/SystemLog.h"
#include "platform/PlinthUITools/PlinthKitSettings.h"
#include "platform/PlinthUITools/PlinthLocalization.h"
#include "platform/PlinthUITools/PlinthUIAdapter.h"
#include "support/MenuChoice.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using vantrel::panel::PlinthPopupMenuViewController;

namespace vantrel::testing {
namespace {

using Dashboard = PanelTest;

TEST_F(Dashboard, FirstOpeningShowsPlaceholdersUntilTheFirstReadingThenReportsOpen)
{
    auto controller = makeController();
    // Scripted only after makeController, because makeController points figures at the new
    // controller's ScriptedFigures.
    figures->loads = {std::nan("")}; // the first reading counted no tick
    controller->viewWillAppear();
    const auto& ui = controller->outlets();

    // With a NaN first load the CPU label holds only its unit, and the rates show zero because the
    // meter has reported nothing yet.
    EXPECT_EQ(text(ui.cpuLoadValueLabel), "%");
    EXPECT_EQ(text(ui.cpuTempValueLabel), "°C");
    EXPECT_EQ(text(ui.downValueLabel), "0 KB/s");
    EXPECT_EQ(text(ui.upValueLabel), "0 KB/s");
    // Storage is shown in units of 10^9 bytes: 123450000000 gives 123.45 GB, and the 500068036608
    // total gives 500.07 GB.
    EXPECT_EQ(text(ui.storageValueLabel), "123.45 GB");
    // RAM used 7.5234 is shown to two places as 7.52 GB, while the 16.3 total is shown whole and
    // without a blank as (16GB).
    EXPECT_EQ(text(ui.ramValueLabel), "7.52 GB");
    EXPECT_EQ(text(ui.ramTotalLabel), "(16GB)");
    EXPECT_EQ(text(ui.storageTotalLabel), "(500.07 GB)");
    EXPECT_EQ(text(ui.storageLabel), "Data");
    EXPECT_EQ(text(ui.cpuLoadLabel), "CPU Load");
    EXPECT_EQ(ui.openAppButton->text().toStdString(), "Open Vantrel");
    EXPECT_EQ(controller->view().palette().color(QPalette::Window).lightness() > 128, true);
    // Opening reports exactly one usage event, with empty value and amount.
    EXPECT_EQ(log, (std::vector<std::string>{"event MenuAssistant:Open [] []"}));
    EXPECT_EQ(figures->meterStarts, 1);
}

// On a dark desktop the launch picks the dark configuration file, and the panel
// is drawn with its colours: the panel's surface and a card's, read back from
// the drawn pixels.
TEST_F(Dashboard, ADarkDesktopDrawsThePanelInTheDarkConfigurationFilesColours)
{
    // The theme mode and the loaded file outlive this test, so both are saved here and put back
    // after the loop.
    const auto previousMode = plinth::PlinthKitSettings::themeMode();
    const auto previousFile = plinth::PlinthUIAdapter::defaultAdapter().loadedPath();
    struct Case {
        plinth::ThemeMode mode;
        const char* file;
    };
    for (const auto& theme :
         {Case{plinth::ThemeMode::dark, "VantrelUI_Dark.plist"}, Case{plinth::ThemeMode::light, "VantrelUI.plist"}}) {
        SCOPED_TRACE(theme.file);
        plinth::PlinthKitSettings::setThemeMode(theme.mode);
        // loadUIConfiguration chooses the file from the theme mode just set, which the file name
        // check on the next lines confirms.
        ASSERT_TRUE(loadUIConfiguration());
        const auto& adapter = plinth::PlinthUIAdapter::defaultAdapter();
        EXPECT_EQ(adapter.loadedPath().filename(), theme.file);
        const auto configuration = adapter.configuration();

        auto controller = makeController();
        controller->viewWillAppear();
        QWidget& view = controller->view();
        QImage image(view.size(), QImage::Format_ARGB32);
        // Rendering onto a transparent image means each pixel read back is one the widgets drew.
        image.fill(Qt::transparent);
        view.render(&image);
        // Maps a point given in a child widget's coordinates into the view's and returns that
        // pixel's RGB.
        const auto drawn = [&image, &view](const QWidget& widget, QPoint at) {
            return QColor(image.pixel(widget.mapTo(&view, at))).rgb();
        };
        // qRgb makes the expected colour opaque, so only red, green and blue are compared with the
        // drawn pixel.
        const auto color = [](const plinth::Rgba& rgba) { return qRgb(rgba.red, rgba.green, rgba.blue); };
        const auto surface = *configuration->style("PlinthPopupMenuView")->backgroundColor;
        const auto card = *configuration->style("PlinthPopupMenuCardView")->backgroundColor;
        const QWidget& cpuCard = *controller->outlets().cardView1;
        // Two pixels below the top edge, at the middle, lies the panel's own surface.
        EXPECT_EQ(drawn(view, QPoint(view.width() / 2, 2)), color(surface));
        // A point inside the CPU card, four pixels from its right edge and halfway down, shows the
        // card's background.
        EXPECT_EQ(drawn(cpuCard, QPoint(cpuCard.width() - 4, cpuCard.height() / 2)), color(card));
        // Checks that the dark file really is darker: the dark surface's grey value is below 128
        // and the light one's is not.
        EXPECT_EQ(qGray(color(surface)) < 128, theme.mode == plinth::ThemeMode::dark);
        controller->viewWillDisappear();
    }
    plinth::PlinthKitSettings::setThemeMode(previousMode);
    // If no file was loaded before the test, the adapter is cleared, since there is no path to
    // load again.
    if (previousFile.empty()) {
        plinth::PlinthUIAdapter::defaultAdapter().clear();
    } else {
        plinth::PlinthUIAdapter::defaultAdapter().loadConfigurationFile(previousFile);
    }
}

TEST_F(Dashboard, AnotherDashboardStartsFromTheLastFiguresShown)
{
    auto first = makeController();
    // The first dashboard shows 12.9 as 12%: loads are cut down to the whole percent, not rounded.
    figures->loads = {12.9};
    figures->temperature = 48.4;
    first->viewWillAppear();
    figures->meter(1024.0, "1.0 KB/s", 512.0, "512.0 B/s");
    // Lets the meter's posted label update run so the rate texts are shown and kept.
    clock.runUntilIdle();
    first->viewWillDisappear();

    auto second = makeController(); // its readings fail: only the kept texts show
    // figures now belongs to the second dashboard; its loads are empty, so its CPU sample is NaN
    // and keeps the earlier text.
    figures->memory.used = std::nan("");
    figures->storage.reset();
    second->viewWillAppear();
    const auto& ui = second->outlets();
    // These texts come from the fixture's LastFigureTexts, which both dashboards share and which
    // the first one filled.
    EXPECT_EQ(text(ui.cpuLoadValueLabel), "12%");
    EXPECT_EQ(text(ui.cpuTempValueLabel), "°C"); // this machine publishes none
    EXPECT_EQ(text(ui.storageValueLabel), "123.45 GB");
    EXPECT_EQ(text(ui.ramValueLabel), "7.52 GB");
    EXPECT_EQ(text(ui.downValueLabel), "1.0 KB/s");
    EXPECT_EQ(text(ui.upValueLabel), "512.0 B/s");
    // Without a storage reading the label falls back to "/" instead of the volume name "Data".
    EXPECT_EQ(text(ui.storageLabel), "/");
}

TEST_F(Dashboard, RefreshesAtOnceAndEveryTwoSecondsWithTheLoadRules)
{
    auto controller = makeController();
    // 0 and NaN keep the previous text; 99.99 is not rounded up.
    figures->loads = {99.99, 0.0, std::nan(""), 42.7};
    // viewWillAppear samples at once rather than waiting for the first timer tick.
    controller->viewWillAppear();
    const QLabel* cpu = controller->outlets().cpuLoadValueLabel;
    EXPECT_EQ(figures->samples, 1);
    // 99.99 cut down to the whole percent gives 99%.
    EXPECT_EQ(text(cpu), "99%");

    clock.advance(1.999);
    EXPECT_EQ(figures->samples, 1);
    // The second sample comes exactly at 2.0 s; it reads 0.0, so the text stays 99%.
    clock.advance(0.001);
    EXPECT_EQ(figures->samples, 2);
    EXPECT_EQ(text(cpu), "99%");
    clock.advance(2.0);
    EXPECT_EQ(text(cpu), "99%");
    // The fourth sample, 42.7, gives 42% and is also stored as the last CPU text.
    clock.advance(2.0);
    EXPECT_EQ(text(cpu), "42%");
    EXPECT_EQ(texts.texts().lastCpuLoadText, "42%");
}

TEST_F(Dashboard, ClosingStopsTimerAndMeterAndReopeningSamplesAtOnce)
{
    auto controller = makeController();
    figures->loads = {10.0, 20.0};
    controller->viewWillAppear();
    controller->viewWillDisappear();
    EXPECT_FALSE(controller->isRefreshTimerRunning());
    EXPECT_FALSE(figures->meter);

    // A minute with the panel closed takes no sample, so the count stays at 1.
    clock.advance(60.0);
    EXPECT_EQ(figures->samples, 1);

    controller->viewWillAppear();
    // Reopening samples at once, reading the next scripted load, 20.0, and starts the meter a
    // second time.
    EXPECT_EQ(figures->samples, 2);
    EXPECT_EQ(text(controller->outlets().cpuLoadValueLabel), "20%");
    EXPECT_TRUE(figures->meter);
    EXPECT_EQ(figures->meterStarts, 2);
}

TEST_F(Dashboard, MeterReportWithoutTextsShowsZeroRatesOnTheMainQueue)
{
    auto controller = makeController();
    controller->viewWillAppear();
    // The meter handler is called here on the test's thread, as a monitor would call it.
    figures->meter(5000.0, "4.9 KB/s", 100.0, "100.0 B/s");
    EXPECT_EQ(texts.texts().lastDownloadText, "4.9 KB/s"); // stored on the calling thread at once
    // The label still shows the zero rate until the posted update runs.
    EXPECT_EQ(text(controller->outlets().downValueLabel), "0 KB/s");
    clock.runUntilIdle();
    EXPECT_EQ(text(controller->outlets().downValueLabel), "4.9 KB/s");

    // Missing texts are shown as zero rates, not as the previous readings.
    figures->meter(0.0, std::nullopt, 0.0, std::nullopt);
    clock.runUntilIdle();
    EXPECT_EQ(text(controller->outlets().downValueLabel), "0 KB/s");
    EXPECT_EQ(text(controller->outlets().upValueLabel), "0 KB/s");
}

TEST_F(Dashboard, ReleaseShowsBusyCallsTheLibraryAfterADelayAndResumesTwoSecondsAfterCompletion)
{
    // Runs once for a successful release and once for a failed one, each with a new controller.
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released);
        log.clear();
        auto controller = makeController();
        controller->viewWillAppear();
        // Drops the Open event of viewWillAppear so the log holds only what the click reports.
        log.clear();
        const auto& ui = controller->outlets();
        const double clickedAt = clock.now();
        ui.releaseRamButton->click();

        // While busy the button is disabled, RAM shows dots and the refresh timer is stopped, so
        // no sample replaces the dots.
        EXPECT_FALSE(ui.releaseRamButton->isEnabled());
        EXPECT_EQ(text(ui.ramValueLabel), "...");
        EXPECT_FALSE(controller->isRefreshTimerRunning());
        EXPECT_EQ(log, (std::vector<std::string>{"event MenuAssistant:CleanRam [] []"}));
        clock.advance(0.199);
        // releaseFinish is set only once the controller calls the release, which happens 0.2 s
        // after the click, not before.
        EXPECT_FALSE(releaseFinish);
        clock.advance(0.001);
        ASSERT_TRUE(releaseFinish);
        EXPECT_NEAR(clock.now() - clickedAt, 0.2, 1e-9);

        const int samplesBefore = figures->samples;
        std::vector<std::string> errorLines;
        {
            // The capture is scoped to the finish call, so only error lines written while the
            // result is handled are counted.
            const os::ScopedSystemLogWriter capture(
                [&errorLines](os::SystemLogPriority priority, std::string_view line) {
                    if (priority == os::SystemLogPriority::error) {
                        errorLines.emplace_back(line);
                    }
                });
            releaseFinish(released, "512.7 MB",
                          released ? std::nullopt : std::optional<std::string>("helper dismissed by the user"));
        }
        // The result event carries the outcome and the amount in kilobytes: 512.7 MB loses its
        // fraction and becomes 512 × 1000 = 512000.
        EXPECT_EQ(log.back(),
                  std::string("event MenuAssistant:CleanRamResult [") + (released ? "true" : "false") + "] [512000]");
        // A failed release logs the library's error text at error level.
        EXPECT_EQ(std::count_if(errorLines.begin(), errorLines.end(),
                                [](const std::string& line) {
                                    return line.find("helper dismissed by the user") != std::string::npos;
                                }),
                  released ? 0 : 1);
        EXPECT_FALSE(ui.releaseRamButton->isEnabled()); // the panel changes wait for the main queue
        clock.runUntilIdle();
        EXPECT_TRUE(ui.releaseRamButton->isEnabled());
        // RAM keeps its dots after completion until the next sample.
        EXPECT_EQ(text(ui.ramValueLabel), "...");
        // Sampling resumes exactly two seconds after the completion was handled, not two seconds
        // after the click.
        clock.advance(1.999);
        EXPECT_EQ(figures->samples, samplesBefore);
        clock.advance(0.001);
        EXPECT_EQ(figures->samples, samplesBefore + 1);
        EXPECT_EQ(text(ui.ramValueLabel), "7.52 GB");
        controller->viewWillDisappear();
        // Cleared so the next pass sees no finish until its own controller calls the release.
        releaseFinish = nullptr;
    }
}

TEST_F(Dashboard, ReleaseEndingAfterThePanelClosedLeavesNothingRunning)
{
    auto controller = makeController();
    controller->viewWillAppear();
    controller->outlets().releaseRamButton->click();
    // At 0.2 s the release has been called and is still running when the panel closes.
    clock.advance(0.2);
    controller->viewWillDisappear();
    controller->viewWillAppear(); // reopened while the release runs
    const int samples = figures->samples;
    // Finishing the release must not start a second timer beside the one the reopening started.
    releaseFinish(true, "2 GB", std::nullopt);
    clock.advance(2.0);
    EXPECT_EQ(figures->samples, samples + 1); // one timer, not two
    controller->viewWillDisappear();
    // After closing, twenty seconds pass without a sample, so the release left no timer running.
    clock.advance(20.0);
    EXPECT_EQ(figures->samples, samples + 1);
}

TEST_F(Dashboard, CommandsOpenTheirURLsAndReportTheirEventsInOrder)
{
    auto controller = makeController();
    controller->viewWillAppear();
    const auto& ui = controller->outlets();
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // About reports and opens the main application before its own URL, in that order.
    const std::vector<Case> cases{
        {"storage button",
         [&] { ui.releaseStorageButton->click(); },
         {"event MenuAssistant:ScanJunkFiles [] []", "open cvsvtl://run?junkscan"}},
        {"open button",
         [&] { ui.openAppButton->click(); },
         {"event MenuAssistant:LaunchMainApp [] []", "open cvsvtl://run?main"}},
        {"about",
         [&] { controller->openAboutPage(); },
         {"event MenuAssistant:LaunchMainApp [] []", "open cvsvtl://run?main", "event MenuAssistant:OpenAbout [] []",
          "open cvsvtl://run?about"}},
        {"feedback",
         [&] { controller->openFeedbackPage(); },
         {"event MenuAssistant:OpenFeedback [] []", "open cvsvtl://run?feedback"}},
        {"preference",
         [&] { controller->openPreferencePage(); },
         {"event MenuAssistant:OpenPreference [] []", "open cvsvtl://run?preference"}},
        {"quit", [&] { controller->quitMenuAction(); }, {"terminate"}},
    };
    for (const auto& command : cases) {
        SCOPED_TRACE(command.name);
        // The same controller serves every case; clearing the log lets each case be compared
        // alone.
        log.clear();
        command.act();
        EXPECT_EQ(log, command.expected);
    }
}

TEST_F(Dashboard, EachMenuItemChosenInTheOpenMenuOpensItsURLAndReportsItsEvent)
{
    auto controller = makeController();
    controller->viewWillAppear();
    controller->view().show();
    // preferenceMenuItems lists each menu title with the log lines choosing it must produce.
    for (const auto& item : preferenceMenuItems()) {
        SCOPED_TRACE(item.title);
        log.clear();
        // The menu is opened by its button each time, since choosing an item closes it.
        controller->outlets().preferenceButton->click();
        chooseMenuItem(controller->preferenceMenu(), QString::fromUtf8(item.title));
        EXPECT_EQ(log, item.expected);
        EXPECT_FALSE(controller->preferenceMenu().isVisible());
    }
}

TEST_F(Dashboard, TextThatFormsNoURLDoesNothing)
{
    // Called directly: a text that forms no URL reports no event and opens nothing.
    panel::openCommandURL(
        "not a url", "MenuAssistant:OpenAbout",
        [this](std::string_view event, std::string_view, std::string_view) { log.push_back(std::string(event)); },
        workspace);
    EXPECT_TRUE(log.empty());
}

TEST_F(Dashboard, MenuIsRebuiltInTheLanguageOfEachOpeningAndCtrlCommaChoosesPreference)
{
    auto controller = makeController();
    controller->viewWillAppear();
    controller->view().show();
    QMenu& menu = controller->preferenceMenu();

    // Lists the menu's entries as shown, with a separator written as "-".
    const auto titles = [&menu] {
        std::vector<std::string> shown;
        for (const QAction* action : menu.actions()) {
            shown.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        }
        return shown;
    };
    controller->outlets().preferenceButton->click();
    EXPECT_EQ(titles(), (std::vector<std::string>{"About Vantrel", "Send Feedback", "-", "Preferences…", "-", "Quit"}));
    // Index 3 is Preferences…, the entry carrying Ctrl+Comma.
    EXPECT_EQ(menu.actions()[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));

    log.clear();
    // The shortcut works while the menu is open and chooses Preferences like a click.
    QTest::keyClick(&menu, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(log,
              (std::vector<std::string>{"event MenuAssistant:OpenPreference [] []", "open cvsvtl://run?preference"}));
    menu.hide();

    os::Roots german = os::roots();
    // Only the language changes; the next opening rebuilds the menu from it.
    german.environment["LANGUAGE"] = "de";
    const os::ScopedRoots speaking(german);
    controller->outlets().preferenceButton->click();
    EXPECT_EQ(menu.actions().size(), 6);
    // The German title is compared with the localization lookup rather than a fixed text, and must
    // differ from the English one.
    EXPECT_EQ(menu.actions()[0]->text().toStdString(), plinth::localizedString("menu_about_vantrel_label", "de"));
    EXPECT_NE(menu.actions()[0]->text().toStdString(), "About Vantrel");
    menu.hide();
}

TEST_F(Dashboard, IconButtonsAndImagesHaveLocalizedAccessibleNames)
{
    auto controller = makeController();
    controller->viewWillAppear();
    const auto& ui = controller->outlets();
    EXPECT_EQ(ui.releaseStorageButton->accessibleName().toStdString(), "Scan for junk files");
    EXPECT_EQ(ui.releaseRamButton->accessibleName().toStdString(), "Release memory");
    EXPECT_EQ(ui.preferenceButton->accessibleName().toStdString(), "Preferences and more");
    EXPECT_EQ(ui.downImage->accessibleName().toStdString(), "Download");
    EXPECT_FALSE(ui.downImage->pixmap().isNull()); // the bundle's SVG was found and drawn
    EXPECT_FALSE(ui.preferenceButton->icon().isNull());
}

// The images are drawn once for the panel's life: every pixmap drawn anew gives
// Qt's icon caches new keys that nothing asks for again, so memory grew with
// each opening. A new size draws the image again.
TEST_F(Dashboard, ReopeningKeepsTheImagesDrawnBeforeAndANewSizeDrawsThemAgain)
{
    auto controller = makeController();
    const auto& ui = controller->outlets();
    // Equal cache keys mean the same pixmap or icon is shown, not a newly drawn one.
    const auto imageKeys = [&ui] {
        return std::vector<qint64>{ui.downImage->pixmap().cacheKey(), ui.upImage->pixmap().cacheKey(),
                                   ui.releaseStorageButton->icon().cacheKey(), ui.releaseRamButton->icon().cacheKey(),
                                   ui.preferenceButton->icon().cacheKey()};
    };
    controller->viewWillAppear();
    const auto first = imageKeys();
    controller->viewWillDisappear();
    controller->viewWillAppear();
    EXPECT_EQ(imageKeys(), first);
    controller->viewWillDisappear();

    // Only the download image and the preference icon change size, so only they are drawn again on
    // the next opening.
    const QSize smaller = ui.downImage->size() / 2;
    ui.downImage->setFixedSize(smaller);
    ui.preferenceButton->setIconSize(ui.preferenceButton->iconSize() / 2);
    controller->viewWillAppear();
    const auto resized = imageKeys();
    EXPECT_NE(resized[0], first[0]);
    // The redrawn pixmap fits within the halved size.
    EXPECT_LE(ui.downImage->pixmap().deviceIndependentSize().width(), smaller.width());
    EXPECT_NE(resized[4], first[4]);
    // The upload image kept its size, so it keeps the pixmap drawn first.
    EXPECT_EQ(resized[1], first[1]);
}

TEST_F(Dashboard, TemperatureShowsWhereTheMachinePublishesOne)
{
    auto controller = makeController();
    figures->temperature = 47.6;
    controller->viewWillAppear();
    // Temperatures are rounded, unlike CPU load: 47.6 gives 48°C.
    EXPECT_EQ(text(controller->outlets().cpuTempValueLabel), "48°C");
    figures->temperature.reset();
    clock.advance(2.0);
    // With a sensor present, a missing reading shows the unit alone.
    EXPECT_EQ(text(controller->outlets().cpuTempValueLabel), "°C"); // a sensor that failed one reading
    figures->temperatureSensor = false;
    clock.advance(2.0);
    // Only when the machine has no sensor at all does the label say so.
    EXPECT_EQ(text(controller->outlets().cpuTempValueLabel), "No sensor");
}

} // namespace
} // namespace vantrel::testing
