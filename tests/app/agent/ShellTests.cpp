/*
 * Tests the agent's shell pieces: pure placement and choice functions driven by tables of cases,
 * the event-monitor plumbing over hand-fired FakeMonitors, and AppDelegate's popover lifecycle
 * under a Qt application. Each table row pairs a label with inputs and the expected result, and
 * the label is streamed into each failed expectation. FakeMonitors counts live tokens and keeps
 * the newest one, so press() delivers a left-button press to it. The AppDelegate tests read that
 * count to see a monitor start when the popover opens and go away when it closes.
 */
#include "app/agent/AppDelegate.h"
#include "app/agent/DesktopEventMonitors.h"
#include "app/agent/EventMonitor.h"
#include "app/agent/HostCoordinates.h"
#include "app/agent/PopoverPlacement.h"
#include "app/agent/QtPlatformChoice.h"
#include "app/agent/StatusItemImage.h"
#include "oslinux/desktop/X11Desktop.h"
#include "support/QtTestApplication.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {
namespace {

// One row of the first placement table: a label, the icon's rectangle, and the frame the popover
// must get.
struct PlacementCase {
    const char* name;
    QRect anchor;
    QRect expected;
};

TEST(PopoverPlacement, UnderTheIconAboveItAtTheBottomAndAlwaysOnItsScreen)
{
    // The same 340 by 316 size that CountingController's view fixes below.
    const QSize size(340, 316);
    const QRect screen(0, 0, 1280, 800);
    // The rows keep a 4 px gap and centre the frame on the anchor: 28 = 24 + 4 under a top icon,
    // 456 + 316 + 4 = 776 above a bottom one, and the edge rows pushed back to 0 and to 940 = 1280
    // - 340. A pointer at y 700 gets a frame above it (380 + 316 + 4 = 700), since below it would
    // end at 1020, past 800.
    const PlacementCase cases[] = {
        {"top panel, middle", QRect(600, 0, 22, 24), QRect(440, 28, 340, 316)},
        {"top panel, right edge", QRect(1257, 1, 22, 22), QRect(940, 27, 340, 316)},
        {"top panel, left edge", QRect(2, 0, 22, 24), QRect(0, 28, 340, 316)},
        {"bottom panel", QRect(600, 776, 22, 24), QRect(440, 456, 340, 316)},
        {"no geometry: at the pointer", QRect(QPoint(600, 300), QSize(0, 0)), QRect(430, 304, 340, 316)},
        {"no geometry, pointer low and right", QRect(QPoint(1270, 700), QSize(0, 0)), QRect(940, 380, 340, 316)},
    };
    for (const auto& [name, anchor, expected] : cases) {
        EXPECT_EQ(popoverFrame(size, anchor, screen), expected) << name;
    }
    // A second screen to the right: the popover stays on the icon's screen.
    EXPECT_EQ(popoverFrame(size, QRect(1290, 0, 22, 24), QRect(1280, 0, 1920, 1080)), QRect(1280, 28, 340, 316));
}

TEST(PopoverPlacement, NextToAHostsPressClearOfTheBarThePressLiesIn)
{
    const QSize size(340, 316);
    const QRect screen(0, 0, 1280, 800);
    // The rows fit a bar reaching twice the press's distance from its edge, counting the press
    // row. At 16 from the top that is rows 0 to 32 and a top of 33 + 4 = 37. At 21 from the bottom
    // it starts at 757, and 437 + 316 + 4 = 757.
    const struct {
        const char* name;
        QPoint press;
        QRect expected;
    } cases[] = {
        {"GNOME's 32 px top bar, near the right edge", QPoint(1182, 16), QRect(940, 37, 340, 316)},
        {"KDE's 44 px bottom panel", QPoint(1072, 778), QRect(902, 437, 340, 316)},
        {"a press far from both edges: at the press", QPoint(600, 300), QRect(430, 304, 340, 316)},
        {"on the top edge itself", QPoint(5, 0), QRect(0, 5, 340, 316)},
    };
    for (const auto& [name, press, expected] : cases) {
        const QRect frame = popoverFrame(size, hostPressAnchor(press, screen), screen);
        EXPECT_EQ(frame, expected) << name;
        // Whatever the row, the frame must not cover the press point itself.
        EXPECT_FALSE(frame.contains(press)) << name;
    }
}

TEST(HostCoordinates, ScreenPointsFromKnownHostsNeverFromWaybarAndFromOthersOutsideTheIconSizedSquare)
{
    const std::vector<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
    // The rows' last column is the screen point to use, or none. Known hosts' points are kept if a
    // screen holds them. Waybar's are refused even at (700, 12), which the rows for other hosts
    // keep. Other and unknown hosts lose (11, 15) unless a token came with it.
    const struct {
        const char* host; // the watcher owner's process name; nullptr: not known
        QPoint given;
        bool token;
        std::optional<QPoint> expected;
    } cases[] = {
        {"plasmashell", QPoint(1072, 778), true, QPoint(1072, 778)},
        {"gnome-shell", QPoint(40, 16), false, QPoint(40, 16)}, // a known host inside the square
        {"kded6", QPoint(2000, 30), false, QPoint(2000, 30)},   // the second screen
        {"waybar", QPoint(11, 15), false, std::nullopt},
        {"waybar", QPoint(700, 12), false, std::nullopt}, // a large icon's point is still inside it
        {"some-bar", QPoint(11, 15), false, std::nullopt},
        {"some-bar", QPoint(11, 15), true, QPoint(11, 15)}, // hosts that hand a token give screen points
        {"some-bar", QPoint(700, 12), false, QPoint(700, 12)},
        {"some-bar", QPoint(63, 200), false, QPoint(63, 200)},
        {nullptr, QPoint(700, 12), false, QPoint(700, 12)},
        {nullptr, QPoint(0, 0), true, std::nullopt},           // no position at all
        {"plasmashell", QPoint(4000, 10), true, std::nullopt}, // on no screen
        {"plasmashell", QPoint(-5, 300), false, std::nullopt},
    };
    for (const auto& [host, given, token, expected] : cases) {
        // A null host becomes an empty optional, the unknown-host case.
        const auto name = host ? std::optional<std::string_view>(host) : std::nullopt;
        EXPECT_EQ(activationScreenPoint(given, hostCoordinatesOf(name), token, screens), expected)
            << (host ? host : "unknown host") << " " << given.x() << "," << given.y() << " token " << token;
    }
}

TEST(PopoverPlacement, CornerWhereTheTraySitsOrTheUsersChoiceClearOfThePanelAndOnScreen)
{
    const QSize size(340, 316);
    const QRect whole(0, 0, 1280, 800);
    struct CornerCase {
        const char* name;
        PopoverPosition position;
        QRect available;
        bool trayAtBottom;
        QRect expected;
    };
    // With nothing reserved, the frame keeps 52 px (48 plus the 4 px gap) from the top, or from
    // the bottom: 800 - 432 - 316 = 52. With a reserved edge the rows use that edge instead: 30 +
    // 4 = 34, 436 + 316 + 4 = 756, and 60 + 4 = 64 on the left. The right-hand x is 936 = 1280 -
    // 340 - 4.
    const CornerCase cases[] = {
        // Wayland sessions reserve nothing Qt can see: the desktop's default bar decides.
        {"no reserved edge, top bar", PopoverPosition::automatic, whole, false, QRect(936, 52, 340, 316)},
        {"no reserved edge, bottom panel", PopoverPosition::automatic, whole, true, QRect(936, 432, 340, 316)},
        {"reserved top edge", PopoverPosition::automatic, QRect(0, 30, 1280, 770), true, QRect(936, 34, 340, 316)},
        {"reserved bottom edge", PopoverPosition::automatic, QRect(0, 0, 1280, 756), false, QRect(936, 436, 340, 316)},
        {"reserved left edge", PopoverPosition::automatic, QRect(60, 0, 1220, 800), false, QRect(64, 4, 340, 316)},
        {"user: bottom-left", PopoverPosition::bottomLeft, whole, false, QRect(4, 432, 340, 316)},
        {"user: top-left, reserved top", PopoverPosition::topLeft, QRect(0, 30, 1280, 770), false,
         QRect(4, 34, 340, 316)},
    };
    for (const auto& [name, position, available, trayAtBottom, expected] : cases) {
        EXPECT_EQ(popoverCornerFrame(size, position, {whole, available}, trayAtBottom), expected) << name;
    }
    // A screen smaller than the popover and the panel room: the top-left corner stays on it.
    const QRect tiny(0, 0, 320, 300);
    // 320 by 300 cannot hold 340 by 316, so the frame is pinned at the screen's top-left instead
    // of being pushed past its left or top edge.
    EXPECT_EQ(popoverCornerFrame(size, PopoverPosition::bottomRight, {tiny, tiny}, false), QRect(0, 0, 340, 316));
    // Off the primary screen's origin (a second screen to the right).
    const QRect right(1280, 0, 1920, 1080);
    // 1280 + 1920 - 340 - 4 = 2856: the corner is measured on the given screen, not from x 0.
    EXPECT_EQ(popoverCornerFrame(size, PopoverPosition::automatic, {right, right}, false), QRect(2856, 52, 340, 316));

    // Each of the five names parses and prints back unchanged.
    for (const auto* name : {"auto", "top-left", "top-right", "bottom-left", "bottom-right"}) {
        const auto position = popoverPositionNamed(name);
        ASSERT_TRUE(position) << name;
        EXPECT_EQ(popoverPositionName(*position), name);
    }
    // An unknown name and an empty one both give no position.
    EXPECT_FALSE(popoverPositionNamed("centre"));
    EXPECT_FALSE(popoverPositionNamed(""));

    EXPECT_TRUE(desktopPanelAtBottom("KDE"));
    // A colon-separated value is judged by its entries: X-Cinnamon after ubuntu counts as a bottom
    // panel, GNOME after it does not, and an empty value gives false.
    EXPECT_TRUE(desktopPanelAtBottom("ubuntu:X-Cinnamon"));
    EXPECT_FALSE(desktopPanelAtBottom("ubuntu:GNOME"));
    EXPECT_FALSE(desktopPanelAtBottom("sway"));
    EXPECT_FALSE(desktopPanelAtBottom(""));
}

TEST(QtPlatformChoice, UsersChoiceWhenItsDisplayAnswersElseXThenWaylandElseOneLine)
{
    struct PlatformCase {
        const char* name;
        const char* user;
        DisplaySession session;
        const char* platform; // "" when none can start
        const char* problemMentions;
    };
    // Each session says which display servers answer and whether Qt's Wayland plugin is installed.
    const DisplaySession x11Only{.waylandAnswers = false, .x11Answers = true, .waylandPluginInstalled = true};
    const DisplaySession xwayland{.waylandAnswers = true, .x11Answers = true, .waylandPluginInstalled = true};
    const DisplaySession waylandOnly{.waylandAnswers = true, .x11Answers = false, .waylandPluginInstalled = true};
    const DisplaySession waylandNoPlugin{.waylandAnswers = true, .x11Answers = false, .waylandPluginInstalled = false};
    const DisplaySession nothing{};
    // With no user choice, X wins whenever it answers, even beside Wayland. A user choice is kept
    // when its display answers, including a list and options after a colon. Otherwise it is
    // refused with a problem naming the setting.
    const PlatformCase cases[] = {
        {"X11 session", "", x11Only, "xcb", ""},
        {"Wayland with XWayland: X, where windows place themselves", "", xwayland, "xcb", ""},
        {"Wayland only", "", waylandOnly, "wayland", ""},
        {"Wayland only, no Qt plugin: no abort", "", waylandNoPlugin, "", "qt6-wayland"},
        {"nothing answers", "", nothing, "", "no display server answers"},
        {"user's wayland wins over XWayland", "wayland", xwayland, "wayland", ""},
        {"user's xcb without an X server", "xcb", waylandOnly, "", "QT_QPA_PLATFORM=xcb"},
        {"user's wayland without the plugin", "wayland", waylandNoPlugin, "", "QT_QPA_PLATFORM=wayland"},
        {"user's fallback list, second usable", "wayland;xcb", x11Only, "wayland;xcb", ""},
        {"user's platform with options", "xcb:nograb", x11Only, "xcb:nograb", ""},
        {"user's offscreen beside a desktop", "offscreen", waylandNoPlugin, "offscreen", ""},
        {"user's offscreen with no desktop at all", "offscreen", nothing, "", "QT_QPA_PLATFORM=offscreen"},
    };
    for (const auto& [name, user, session, platform, problemMentions] : cases) {
        const QtPlatformChoice choice = chooseQtPlatform(user, session);
        EXPECT_EQ(choice.platform, platform) << name;
        // A problem comes back exactly when no platform does, so the two are never both set or
        // both empty.
        EXPECT_EQ(choice.problem.empty(), std::string_view(platform) != "") << name;
        // find with an empty string returns 0, so rows with no expected mention check only the
        // other two rules.
        EXPECT_NE(choice.problem.find(problemMentions), std::string::npos) << name << ": " << choice.problem;
        EXPECT_EQ(choice.problem.find('\n'), std::string::npos) << name;
    }
}

TEST(StatusItemImage, TrayColourThenGnomeBarThenSchemeThenPaletteForXEmbedAndDarkForStatusNotifierHosts)
{
    // Colour components run from 0 to 1.
    const os::RgbColor white{1, 1, 1};
    const os::RgbColor black{0, 0, 0};
    using Scheme = os::ColorSchemePreference;
    struct DarknessCase {
        const char* name;
        PanelHints hints;
        bool dark;
    };
    // A requested tray colour decides even against GNOME's bar and a dark scheme (second row). The
    // palette value settles the XEmbed rows with no scheme: 0.2 is dark, 0.9 light. The same 0.9
    // on a host that is not XEmbed and knows nothing gives dark, while the Plasma rows follow the
    // scheme, light when none is known.
    const DarknessCase cases[] = {
        {"tray asks for white icons", {white, false, Scheme::light, true, 1.0}, true},
        {"tray asks for black icons, even on GNOME", {black, true, Scheme::dark, true, 0.0}, false},
        {"GNOME's bar is dark in a light scheme", {std::nullopt, true, Scheme::light, false, 1.0}, true},
        {"dark scheme", {std::nullopt, false, Scheme::dark, true, 1.0}, true},
        {"light scheme (KDE's light panel)", {std::nullopt, false, Scheme::light, false, 0.0}, false},
        {"XEmbed tray, no scheme: dark palette", {std::nullopt, false, Scheme::noPreference, true, 0.2}, true},
        {"XEmbed tray, no scheme: light palette", {std::nullopt, false, std::nullopt, true, 0.9}, false},
        {"StatusNotifierItem host, nothing known (waybar)", {std::nullopt, false, std::nullopt, false, 0.9}, true},
        {"Plasma without its portal: light Breeze", {std::nullopt, false, std::nullopt, false, 0.1, true}, false},
        {"Plasma, no preference: light Breeze", {std::nullopt, false, Scheme::noPreference, false, 0.1, true}, false},
        {"Plasma in Breeze Dark", {std::nullopt, false, Scheme::dark, false, 0.9, true}, true},
    };
    for (const auto& [name, hints, dark] : cases) {
        EXPECT_EQ(panelIsDark(hints), dark) << name;
    }
    EXPECT_EQ(menuLogoName(true), "MenuLogo_Dark");
    EXPECT_EQ(menuLogoName(false), "MenuLogo");
}

// Hosts look the symbolic logo up by name in the theme folder the item names;
// the build's bundle must hold it there.
TEST(StatusItemImage, TheSymbolicLogoIsInTheThemeFolderItNames)
{
    // The test looks for <theme path>/hicolor/scalable/apps/<logo name>.svg, the lookup a host
    // makes.
    const QString themePath = symbolicLogoThemePath();
    ASSERT_FALSE(themePath.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(themePath + "/hicolor/scalable/apps/" + symbolicLogoName() + ".svg"))
        << themePath.toStdString();
}

TEST(StatusItemImage, TrayColoursGiveTheForegroundUnlessTheyAreTheUnthemedPlaceholders)
{
    // 65535 is the largest 16-bit component and maps to a red of 1.0.
    constexpr std::uint32_t full = 65535;
    struct ColoursCase {
        const char* name;
        std::vector<std::uint32_t> colors;
        std::optional<double> red;
    };
    // Values come in red, green, blue triples, the first being the foreground. A red twice the
    // maximum is clamped to 1.0, and fewer than three values give nothing. The second row's whole
    // set counts as placeholders even though its first triple equals the foreground-only row's.
    const ColoursCase cases[] = {
        {"GNOME's dark bar, themed", {full, full, full, 62965, 31097, 15934, 52428, 0, 0, 20046, 39578, 1542}, 1.0},
        {"GNOME before its theme: says nothing", {0, 0, 0, full, 0, 0, full, full, 0, 0, full, 0}, std::nullopt},
        {"black on a themed light panel", {0, 0, 0, 49152, 0, 0, 62965, 31097, 0, 0, 39578, 0}, 0.0},
        {"foreground only", {0, 0, 0}, 0.0},
        {"out of range, clamped", {2 * full, 0, 0}, 1.0},
        {"too short", {full, full}, std::nullopt},
    };
    for (const auto& [name, colors, red] : cases) {
        const auto colour = os::trayForegroundColor(colors);
        // Whether a colour came back must match before red is compared.
        ASSERT_EQ(colour.has_value(), red.has_value()) << name;
        if (colour) {
            EXPECT_DOUBLE_EQ(colour->red, *red) << name;
        }
    }
}

// Global monitors that the test fires by hand, counting what is installed.
class FakeMonitors final : public GlobalEventMonitors {
public:
    // Constructing a token counts an install and makes it the newest. Destroying one uncounts it
    // and clears newest only if it still is the newest.
    class FakeToken final : public Token {
    public:
        FakeToken(FakeMonitors& owner, EventHandler handler) : owner_(owner), handler_(std::move(handler))
        {
            ++owner_.installed;
            owner_.newest = this;
        }
        ~FakeToken() override
        {
            --owner_.installed;
            if (owner_.newest == this) {
                owner_.newest = nullptr;
            }
        }
        void fire(const Event& event) { handler_(event); }

    private:
        FakeMonitors& owner_;
        EventHandler handler_;
    };

    // Records the mask and hands the handler to a new token; destroying that token is the only way
    // the count goes down.
    std::unique_ptr<Token> addGlobalMonitor(EventMask mask, EventHandler handler) override
    {
        lastMask = mask;
        return std::make_unique<FakeToken>(*this, std::move(handler));
    }
    // Fires only the newest live token; with none it does nothing.
    void press(QPoint location) const
    {
        if (newest != nullptr) {
            newest->fire(Event{EventType::leftMouseDown, location});
        }
    }

    int installed = 0;
    EventMask lastMask = 0;
    // Not owning: the token's destructor clears it.
    FakeToken* newest = nullptr;
};

TEST(EveryEventMonitors, OneTokenInstallsAndRemovesAMonitorOnEachPlatform)
{
    auto raw = std::make_unique<FakeMonitors>();
    auto activation = std::make_unique<FakeMonitors>();
    FakeMonitors& rawPlatform = *raw;
    FakeMonitors& activationPlatform = *activation;
    std::vector<std::unique_ptr<GlobalEventMonitors>> platforms;
    platforms.push_back(std::move(raw));
    platforms.push_back(std::move(activation));
    // EveryEventMonitors takes ownership of both, so the test uses references taken before the
    // move.
    EveryEventMonitors every(std::move(platforms));
    int calls = 0;
    auto token = every.addGlobalMonitor(eventMaskLeftMouseDown, [&](auto&) { ++calls; });
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(rawPlatform.installed, 1);
    EXPECT_EQ(activationPlatform.installed, 1);
    // A press on either platform reaches the one handler, giving two calls.
    rawPlatform.press({1, 1});
    activationPlatform.press({2, 2});
    EXPECT_EQ(calls, 2);
    token.reset();
    // Destroying the single returned token removes the monitor from both platforms.
    EXPECT_EQ(rawPlatform.installed + activationPlatform.installed, 0);
}

TEST(EventMonitor, StartReplacesAnInstalledMonitorAndDestructionStopsIt)
{
    FakeMonitors platform;
    int calls = 0;
    {
        EventMonitor monitor(platform, eventMaskLeftMouseDown | eventMaskRightMouseDown, [&](auto&) { ++calls; });
        // Constructing installs nothing; start does.
        EXPECT_EQ(platform.installed, 0);
        monitor.start();
        // A second start still leaves one monitor installed, not two.
        monitor.start();
        EXPECT_EQ(platform.installed, 1);
        // 10 is the OR of the two masks passed to the constructor.
        EXPECT_EQ(platform.lastMask, 10U);
        platform.press({1, 1});
        EXPECT_EQ(calls, 1);
        monitor.stop();
        // A second stop is harmless and the count stays at zero.
        monitor.stop();
        EXPECT_EQ(platform.installed, 0);
        // Left running at the end of the scope, so the destructor must remove it.
        monitor.start();
    }
    EXPECT_EQ(platform.installed, 0);
}

class CountingController final : public plinth::PlinthViewController {
public:
    // Holds a reference, so the counter must outlive the controller.
    explicit CountingController(int& appearances) : appearances_(appearances) {}
    // Appearing adds one and disappearing takes one away, so zero at the end means every
    // appearance was matched.
    void viewWillAppear() override { ++appearances_; }
    void viewWillDisappear() override { --appearances_; }

protected:
    std::unique_ptr<QWidget> loadView() override
    {
        auto view = std::make_unique<QWidget>();
        view->setFixedSize(340, 316);
        return view;
    }

private:
    int& appearances_;
};

TEST(AppDelegate, OpenCloseCyclesReuseOnePanelAndLeaveNoMonitorOrWindowBehind)
{
    testing::qtApplication();
    FakeMonitors platform;
    int made = 0;
    int appearances = 0;
    AppDelegate delegate(
        [&] {
            ++made;
            return std::make_unique<CountingController>(appearances);
        },
        AppDelegate::Desktop{&platform, nullptr});
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.eventMonitor(), nullptr);
    // The monitor exists after launch but runs only while the popover is shown.
    EXPECT_FALSE(delegate.eventMonitor()->isRunning());

    const Sender icon{Sender::Kind::statusItem, QPoint(600, 300), std::nullopt};
    // A default Sender is not the status item, so nothing opens and no controller is made yet.
    delegate.showDisplayView(Sender{});
    EXPECT_FALSE(delegate.statusButtonPopover().isShown()) << "only the status item opens the popover";
    EXPECT_EQ(made, 0);

    delegate.toggleDisplayView(icon);
    ASSERT_TRUE(delegate.statusButtonPopover().isShown());
    // Counted while the popover is up, so the final check shows the later cycles left no extra
    // top-level windows.
    const auto windows = QApplication::topLevelWidgets().size();
    const QRect frame = delegate.statusButtonPopover().window()->geometry();
    EXPECT_TRUE(delegate.isOwnLocation(frame.center()));
    {
        // Any window of the agent counts, such as a menu dropping below the popover.
        QWidget menu(nullptr, Qt::Popup);
        menu.setGeometry(QRect(frame.bottomLeft() + QPoint(0, 40), QSize(120, 80)));
        menu.show();
        EXPECT_TRUE(delegate.isOwnLocation(menu.geometry().center()));
    }
    // One frame height below the centre is outside the frame, and this press closes the popover.
    platform.press(frame.center() + QPoint(0, frame.height())); // outside
    EXPECT_FALSE(delegate.statusButtonPopover().isShown());
    delegate.toggleDisplayView(icon);
    // The toggle is taken as the same press that closed it; the next test's rows show this happens
    // only when the host gives no icon geometry.
    EXPECT_FALSE(delegate.statusButtonPopover().isShown()) << "an icon press right after an outside close";

    for (int cycle = 0; cycle < 20; ++cycle) {
        delegate.showDisplayView(icon);
        // Showing installs one monitor, and toggling the shown popover closes it and removes the
        // monitor.
        EXPECT_EQ(platform.installed, 1);
        delegate.toggleDisplayView(icon);
        EXPECT_EQ(platform.installed, 0);
    }
    // Closed by Escape (the popover's own close) and shown again: still one monitor.
    delegate.showDisplayView(icon);
    // Closed from the popover's own side; the next show must still leave exactly one monitor.
    delegate.statusButtonPopover().performClose();
    delegate.showDisplayView(icon);
    EXPECT_EQ(platform.installed, 1);
    delegate.closeDisplayView(Sender{});

    // One controller for every cycle, appearances balanced, and no monitor left.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(appearances, 0);
    EXPECT_EQ(platform.installed, 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

TEST(AppDelegate, AnIconPressRightAfterAnOutsideCloseIsSwallowedOnlyWhereTheHostGivesNoIconGeometry)
{
    using namespace std::chrono_literals;
    const QRect trayIcon(1200, 0, 24, 24);
    struct Case {
        const char* name;
        QRect icon;
        // Time since the outside close that the press follows.
        std::chrono::milliseconds sinceOutsideClose;
        bool swallowed;
    };
    // With no geometry, 40 ms counts as the same press and 250 ms does not. An empty rectangle
    // counts as no geometry, and the tray-icon rows are not swallowed even at 0 ms.
    const std::vector<Case> cases{
        {"no geometry, same press", QRect(), 40ms, true},
        {"no geometry, a later press", QRect(), 250ms, false},
        {"an empty rectangle, same press", QRect(600, 300, 0, 0), 40ms, true},
        {"tray icon, right after", trayIcon, 0ms, false},
        {"tray icon, a later press", trayIcon, 400ms, false},
    };
    for (const auto& press : cases) {
        EXPECT_EQ(isSamePressAsOutsideClose(press.icon, press.sinceOutsideClose), press.swallowed) << press.name;
    }
}

TEST(AppDelegate, WaylandSessionWithoutIconGeometryOpensInTheCornerNotAtTheStalePointer)
{
    testing::qtApplication();
    FakeMonitors platform;
    int appearances = 0;
    PopoverPosition chosen = PopoverPosition::automatic;
    AppDelegate delegate([&] { return std::make_unique<CountingController>(appearances); },
                         AppDelegate::Desktop{.eventMonitors = &platform,
                                              .x11 = nullptr,
                                              .waylandSession = true,
                                              .trayAtBottom = false,
                                              .popoverPosition = [&] { return chosen; }});
    delegate.applicationDidFinishLaunching();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The point the Sender carries is treated as stale here, and the frame must avoid it.
    const QPoint stalePointer = screen.center();
    const Sender icon{Sender::Kind::statusItem, stalePointer, std::nullopt};

    delegate.showDisplayView(icon);
    QRect frame = delegate.statusButtonPopover().window()->geometry();
    EXPECT_TRUE(screen.contains(frame)) << "wholly on screen";
    EXPECT_FALSE(frame.contains(stalePointer)) << "not at the pointer, not centred";
    // Automatic with the tray at the top gives the top-right corner, under the bar.
    EXPECT_GT(frame.center().x(), screen.center().x()) << "right-hand side";
    EXPECT_LT(frame.center().y(), screen.center().y()) << "top, under the bar";
    delegate.closeDisplayView(Sender{});

    chosen = PopoverPosition::bottomLeft; // the user's choice reaches the next show
    delegate.showDisplayView(icon);
    frame = delegate.statusButtonPopover().window()->geometry();
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_LT(frame.center().x(), screen.center().x());
    EXPECT_GT(frame.center().y(), screen.center().y());
    delegate.closeDisplayView(Sender{});
}

TEST(AppDelegate, AHostsScreenPressPlacesThePopoverNextToItUnlessTheUserChoseACorner)
{
    testing::qtApplication();
    FakeMonitors platform;
    int appearances = 0;
    PopoverPosition chosen = PopoverPosition::automatic;
    AppDelegate delegate([&] { return std::make_unique<CountingController>(appearances); },
                         AppDelegate::Desktop{.eventMonitors = &platform,
                                              .x11 = nullptr,
                                              .waylandSession = true,
                                              .trayAtBottom = false,
                                              .popoverPosition = [&] { return chosen; },
                                              .statusItemHosts = StatusItem::Hosts::embeddingTrayOnly});
    delegate.applicationDidFinishLaunching();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint stalePointer = screen.center();
    // 12 px below the top edge, and 9 px above the bottom row.
    const QPoint onTopBar(screen.center().x() - 100, screen.top() + 12);
    const QPoint onBottomPanel(screen.center().x() + 100, screen.bottom() - 9);
    const auto showAt = [&](QPoint press) {
        // The fourth Sender field carries the host's press, apart from the stale pointer.
        delegate.showDisplayView(Sender{Sender::Kind::statusItem, stalePointer, std::nullopt, press});
        const QRect frame = delegate.statusButtonPopover().window()->geometry();
        // Closing inside showAt makes each call start from a closed popover.
        delegate.closeDisplayView(Sender{});
        return frame;
    };

    QRect frame = showAt(onTopBar);
    EXPECT_EQ(frame.left() + frame.width() / 2, onTopBar.x()) << "centred on the press";
    // A bar of 2 × 12 + 1 = 25 rows, then the gap.
    EXPECT_EQ(frame.top(), screen.top() + 25 + popoverGap) << "under the bar the press lies in";
    frame = showAt(onBottomPanel);
    EXPECT_EQ(frame.left() + frame.width() / 2, onBottomPanel.x());
    // The bar spans 9 rows either side of the press, from bottom - 18, and the frame ends one gap
    // above it.
    EXPECT_EQ(frame.bottom() + 1, screen.bottom() - 18 - popoverGap) << "above the panel the press lies in";
    EXPECT_TRUE(screen.contains(frame));

    // Read again at this show, so the chosen corner replaces placement by the press.
    chosen = PopoverPosition::bottomLeft; // the user's corner wins over the host's press
    frame = showAt(onTopBar);
    EXPECT_LT(frame.center().x(), screen.center().x());
    EXPECT_GT(frame.center().y(), screen.center().y());
}

} // namespace
} // namespace vantrel
