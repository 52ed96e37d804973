/*
 * Tests the agent's shell without a real desktop: where the popover goes, which logo matches the
 * panel, how the event monitor starts and stops, and how the delegate opens and closes the popover
 * from the status item. FakeMonitors stands in for the platform's global monitors: each
 * addGlobalMonitor call makes a FakeToken that counts itself in installed while it lives and
 * becomes newest, and press fires the newest token as a left click anywhere on screen.
 * CountingController counts up on viewWillAppear and down on viewWillDisappear, so balanced open
 * and close cycles leave zero. The delegate test needs the Qt application from qtApplication
 * before any widget exists.
 */
#include "app/AppDelegate.h"
#include "app/EventMonitor.h"
#include "app/PopoverPlacement.h"
#include "app/StatusItemImage.h"
#include "uikit/QtTestApplication.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace vantrel {
namespace {

struct PlacementCase {
    const char* name;
    QRect anchor;
    QRect expected;
};

// The expected frames fit a popover centred on the anchor's QRect::center(), 4 px below it or,
// without room, 4 px above it, then clamped to the screen; e.g. anchor (600,0,22,24) has centre x
// 610, so x = 610 - 170 = 440 and y = 24 + 4 = 28, while the bottom panel gives y = 776 - 4 - 316
// = 456.
TEST(PopoverPlacement, UnderTheIconAboveItAtTheBottomAndAlwaysOnItsScreen)
{
    const QSize size(340, 316);
    const QRect screen(0, 0, 1280, 800);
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

// A known first colour decides before the scheme (white with a light scheme still gives true), an
// explicit scheme decides before the number, and with noPreference or no scheme the number alone
// decides: 0.2 gives dark, 0.9 light.
TEST(StatusItemImage, TrayColourThenDesktopSchemeThenPalette)
{
    const os::RgbColor white{1, 1, 1};
    const os::RgbColor black{0, 0, 0};
    using Scheme = os::ColorSchemePreference;
    EXPECT_TRUE(panelIsDark(white, Scheme::light, 1.0));
    EXPECT_FALSE(panelIsDark(black, Scheme::dark, 0.0));
    EXPECT_TRUE(panelIsDark(std::nullopt, Scheme::dark, 1.0));
    EXPECT_FALSE(panelIsDark(std::nullopt, Scheme::light, 0.0));
    EXPECT_TRUE(panelIsDark(std::nullopt, Scheme::noPreference, 0.2));
    EXPECT_FALSE(panelIsDark(std::nullopt, std::nullopt, 0.9));
    EXPECT_EQ(menuLogoName(true), "MenuLogo_Dark");
    EXPECT_EQ(menuLogoName(false), "MenuLogo");
}

// Global monitors that the test fires by hand, counting what is installed.
class FakeMonitors final : public GlobalEventMonitors {
public:
    // Counts itself in the owner's installed from construction to destruction, so installed is the
    // number of live tokens.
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
            // If the newest token goes, newest becomes null rather than falling back to an older
            // live token, and press then does nothing.
            if (owner_.newest == this) {
                owner_.newest = nullptr;
            }
        }
        void fire(const Event& event) { handler_(event); }

    private:
        // A reference, so the FakeMonitors must outlive every token it hands out.
        FakeMonitors& owner_;
        EventHandler handler_;
    };

    std::unique_ptr<Token> addGlobalMonitor(EventMask mask, EventHandler handler) override
    {
        // Only the latest request's mask is kept, for the test to compare.
        lastMask = mask;
        return std::make_unique<FakeToken>(*this, std::move(handler));
    }
    // Fires only the newest token, at the given screen point; without a token it is a no-op.
    void press(QPoint location) const
    {
        if (newest != nullptr) {
            newest->fire(Event{EventType::leftMouseDown, location});
        }
    }

    int installed = 0;
    EventMask lastMask = 0;
    FakeToken* newest = nullptr;
};

TEST(EventMonitor, StartReplacesAnInstalledMonitorAndDestructionStopsIt)
{
    FakeMonitors platform;
    int calls = 0;
    {
        EventMonitor monitor(platform, eventMaskLeftMouseDown | eventMaskRightMouseDown, [&](auto&) { ++calls; });
        // Constructing the monitor installs nothing; only start does.
        EXPECT_EQ(platform.installed, 0);
        monitor.start();
        // A second start replaces the token instead of adding one: the old one's destructor brings
        // installed back, leaving 1.
        monitor.start();
        EXPECT_EQ(platform.installed, 1);
        // The mask reaches the platform unchanged, the OR of the two masks, which the test pins at
        // 10.
        EXPECT_EQ(platform.lastMask, 10U);
        platform.press({1, 1});
        EXPECT_EQ(calls, 1);
        monitor.stop();
        // Stopping an already stopped monitor is harmless and removes nothing more.
        monitor.stop();
        EXPECT_EQ(platform.installed, 0);
        // Left running on purpose: the destructor at the end of the scope must remove the token,
        // checked just below.
        monitor.start();
    }
    EXPECT_EQ(platform.installed, 0);
}

class CountingController final : public plinth::PlinthViewController {
public:
    // Holds a reference to the caller's counter, which must outlive the controller.
    explicit CountingController(int& appearances) : appearances_(appearances) {}
    void viewWillAppear() override { ++appearances_; }
    void viewWillDisappear() override { --appearances_; }

protected:
    std::unique_ptr<QWidget> loadView() override
    {
        auto view = std::make_unique<QWidget>();
        // A fixed 340x316, the same size as the popover placement cases.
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
    // The monitor exists from launch but runs only while the popover is shown.
    EXPECT_FALSE(delegate.eventMonitor()->isRunning());

    const Sender icon{Sender::Kind::statusItem, QPoint(600, 300), std::nullopt};
    // A default Sender is not the status item, so nothing opens and no controller is made yet.
    delegate.showDisplayView(Sender{});
    EXPECT_FALSE(delegate.statusButtonPopover().isShown()) << "only the status item opens the popover";
    EXPECT_EQ(made, 0);

    delegate.toggleDisplayView(icon);
    ASSERT_TRUE(delegate.statusButtonPopover().isShown());
    // The top-level window count right after the first open; the final check proves later cycles
    // left no extra windows.
    const auto windows = QApplication::topLevelWidgets().size();
    const QRect frame = delegate.statusButtonPopover().window()->geometry();
    EXPECT_TRUE(delegate.isOwnLocation(frame.center()));
    {
        // Any window of the agent counts, such as a menu dropping below the popover.
        QWidget menu(nullptr, Qt::Popup);
        // A top-level popup 40 px below the popover, outside its frame, still counts as the
        // agent's own location.
        menu.setGeometry(QRect(frame.bottomLeft() + QPoint(0, 40), QSize(120, 80)));
        menu.show();
        EXPECT_TRUE(delegate.isOwnLocation(menu.geometry().center()));
    }
    // One popover height below its centre is outside the frame, so the fake press closes it
    // through the monitor.
    platform.press(frame.center() + QPoint(0, frame.height())); // outside
    EXPECT_FALSE(delegate.statusButtonPopover().isShown());
    // This Sender's last field is std::nullopt, the no-geometry case that the next test swallows,
    // so the toggle does not reopen.
    delegate.toggleDisplayView(icon);
    EXPECT_FALSE(delegate.statusButtonPopover().isShown()) << "an icon press right after an outside close";

    // Each show must install exactly one monitor and each closing toggle remove it; twenty rounds
    // would show any leak.
    for (int cycle = 0; cycle < 20; ++cycle) {
        delegate.showDisplayView(icon);
        EXPECT_EQ(platform.installed, 1);
        delegate.toggleDisplayView(icon);
        EXPECT_EQ(platform.installed, 0);
    }
    // Closed by Escape (the popover's own close) and shown again: still one monitor.
    delegate.showDisplayView(icon);
    // performClose shuts the popover by itself; the next show must still end with a single
    // monitor, not a second.
    delegate.statusButtonPopover().performClose();
    delegate.showDisplayView(icon);
    EXPECT_EQ(platform.installed, 1);
    delegate.closeDisplayView(Sender{});

    EXPECT_EQ(made, 1);
    // Every appearance was matched by a disappearance.
    EXPECT_EQ(appearances, 0);
    EXPECT_EQ(platform.installed, 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

// Per the cases, a press is swallowed only with a null or empty icon rectangle and a short gap (40
// ms yes, 250 ms no); a real tray rectangle is never swallowed, even at 0 ms.
TEST(AppDelegate, AnIconPressRightAfterAnOutsideCloseIsSwallowedOnlyWhereTheHostGivesNoIconGeometry)
{
    using namespace std::chrono_literals;
    const QRect trayIcon(1200, 0, 24, 24);
    struct Case {
        const char* name;
        QRect icon;
        std::chrono::milliseconds sinceOutsideClose;
        bool swallowed;
    };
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

} // namespace
} // namespace vantrel
