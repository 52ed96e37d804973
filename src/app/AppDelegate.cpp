#include "app/AppDelegate.h"

#include "Services/identity/AgentIdentifiers.h"
#include "app/OwnWindows.h"
#include "app/PopoverPlacement.h"
#include "app/StatusItemImage.h"
#include "app/UIConfigurationLoader.h"
#include "oslinux/desktop/DesktopAppearance.h"
#include "oslinux/desktop/DistributedNotificationCenter.h"
#include "oslinux/desktop/SwayIpc.h"
#include "oslinux/dispatch/Dispatch.h"
#include "oslinux/desktop/X11Desktop.h"

#include "Services/LogService.h"

#include <QApplication>
#include <QCursor>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <string>

namespace vantrel {
namespace {

// sway maps the popover within a few frames of the show; a second is plenty.
constexpr double swayPlacementInterval = 0.02;
constexpr int swayPlacementAttempts = 50;

QRect screenAreaAt(QPoint point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->geometry() : QRect(point, QSize(1, 1));
}

} // namespace

bool isSamePressAsOutsideClose(QRect iconGeometry, std::chrono::steady_clock::duration sinceOutsideClose)
{
    const bool hostKnowsNoIconGeometry = !iconGeometry.isValid() || iconGeometry.isEmpty();
    return hostKnowsNoIconGeometry && sinceOutsideClose < samePressWindow;
}

AppDelegate::AppDelegate(StatusPopover::ControllerFactory panelFactory, Desktop desktop)
    : statusButtonPopover_(std::move(panelFactory)), desktop_(std::move(desktop))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    // 1. The main application's quit request.
    quitObserver_ = std::make_unique<os::DistributedNotificationObserver>(
        std::string(identifiers::quitNotificationName), std::string(identifiers::mainAppBundleIdentifier),
        [this] { terminate(); });

    // 2. The UI configuration; its log line is the logging's first use, and this
    // launch's header goes to the log file now.
    loadUIConfiguration();
    openLogFileForLaunch();
    if (!quitObserver_->isObserving()) {
        logError("No session bus: the main application cannot ask the agent to quit.");
    }

    // 3. The outside-press monitor, made but not started.
    ownWindows_ = std::make_unique<OwnWindows>();
    if (desktop_.eventMonitors != nullptr) {
        eventMonitor_ =
            std::make_unique<EventMonitor>(*desktop_.eventMonitors, eventMaskLeftMouseDown | eventMaskRightMouseDown,
                                           [this](const std::optional<Event>& event) {
                                               if (event && statusButtonPopover_.isShown()) {
                                                   lastOutsideClose_ = std::chrono::steady_clock::now();
                                                   closeDisplayView(Sender{Sender::Kind::event, {}, event});
                                               }
                                           });
    }

    // 4. The status item. A tray that is not there yet (the agent started
    // before the panel) takes the icon when it comes.
    statusItem_ = std::make_unique<StatusItem>(desktop_.statusItemHosts);

    // 5. Its popover delegate, image and action.
    statusButtonPopover_.setDelegate(this);
    statusButtonPopover_.setCloseRequestHandler([this] { closeDisplayView(Sender{}); });
    showPanelImage();
    statusItem_->setToolTip(QStringLiteral("VantrelMenu"));
    statusItem_->setActivationHandler(
        [this](const StatusItemActivation& activation) { statusItemActivated(activation); });
    statusItem_->show();
}

void AppDelegate::showPanelImage()
{
    PanelHints hints;
    // An XEmbed tray's colours say nothing of a StatusNotifierItem host's bar.
    const os::X11Desktop* embeddingTray = statusItem_->inStatusNotifierHost() ? nullptr : desktop_.x11;
    hints.trayForeground = embeddingTray ? embeddingTray->systemTrayForegroundColor() : std::nullopt;
    hints.embeddingTray = embeddingTray && embeddingTray->systemTrayRunning();
    hints.gnomeShell = desktop_.gnomeShell;
    hints.paletteWindowLightness = QApplication::palette().color(QPalette::Window).lightnessF();
    if (!hints.trayForeground && !hints.gnomeShell) {
        // The icon does not wait for the portal: its answer redraws the icon when it comes.
        if (!colorSchemeChanges_) {
            colorSchemeChanges_ = os::DesktopColorScheme::shared().addChangeHandler([this] { showPanelImage(); });
        }
        hints.desktopScheme = os::DesktopColorScheme::shared().preference();
    }
    const bool dark = panelIsDark(hints);
    if (statusItem_->icon().isNull() || dark != darkPanel_) {
        darkPanel_ = dark;
        statusItem_->setIcon(menuLogo(darkPanel_));
    }
}

void AppDelegate::statusItemActivated(const StatusItemActivation& activation)
{
    // XEmbed trays deliver a left press as primary, a right press as context,
    // and a quick second press as a double click, all on press;
    // StatusNotifierItem hosts send Activate (primary) and ContextMenu (context).
    switch (activation.kind) {
    case StatusItemActivation::Kind::primary:
    case StatusItemActivation::Kind::context:
    case StatusItemActivation::Kind::doubleClick:
        toggleDisplayView(Sender{Sender::Kind::statusItem, QCursor::pos(), std::nullopt, activation.screenPoint});
        break;
    case StatusItemActivation::Kind::secondary:
        break;
    }
}

void AppDelegate::terminate()
{
    QCoreApplication::exit(0);
}

void AppDelegate::toggleDisplayView(const Sender& sender)
{
    if (statusButtonPopover_.isShown()) {
        closeDisplayView(sender);
        return;
    }
    if (statusItem_ &&
        isSamePressAsOutsideClose(statusItem_->geometry(), std::chrono::steady_clock::now() - lastOutsideClose_)) {
        return;
    }
    showDisplayView(sender);
}

void AppDelegate::showDisplayView(const Sender& sender)
{
    if (sender.kind != Sender::Kind::statusItem || !statusItem_) {
        return;
    }
    const QRect icon = statusItem_->geometry();
    const PopoverPosition position = desktop_.popoverPosition ? desktop_.popoverPosition() : PopoverPosition::automatic;
    if (icon.isValid() && !icon.isEmpty()) {
        anchor_ = icon;
    } else if (position != PopoverPosition::automatic) {
        anchor_.reset(); // the user's corner
    } else if (sender.hostPoint) {
        anchor_ = hostPressAnchor(*sender.hostPoint, screenAreaAt(*sender.hostPoint));
    } else if (!desktop_.waylandSession) {
        anchor_ = QRect(sender.pointer, QSize(0, 0));
    } else {
        anchor_.reset();
    }
    const bool translucent = desktop_.x11 ? desktop_.x11->compositorRunning() : true;
    statusButtonPopover_.show(translucent);
    if (eventMonitor_) {
        eventMonitor_->start();
    }
    if (desktop_.swayIpc) {
        placeThroughSway();
    }
}

void AppDelegate::placeThroughSway()
{
    const QWidget* window = statusButtonPopover_.window();
    if (window == nullptr) {
        return;
    }
    // The agent's one window of that title; sway maps an X window a moment
    // after Qt's show, a Wayland one after its first frame.
    const QPoint position = window->geometry().topLeft();
    const std::string command = "[pid=" + std::to_string(QCoreApplication::applicationPid()) +
                                " title=\"^VantrelMenu$\"] floating enable, move absolute position " +
                                std::to_string(position.x()) + " " + std::to_string(position.y());
    if (swayPlacement_) {
        swayPlacement_->invalidate();
    }
    auto attempts = std::make_shared<int>(0);
    swayPlacement_ = dispatch::current().scheduledTimer(
        swayPlacementInterval, true, [this, command, attempts](dispatch::Timer& timer) {
            if (!statusButtonPopover_.isShown() || os::runSwayCommand(command) ||
                ++*attempts >= swayPlacementAttempts) {
                timer.invalidate();
            }
        });
}

void AppDelegate::closeDisplayView(const Sender&)
{
    if (swayPlacement_) {
        swayPlacement_->invalidate();
        swayPlacement_.reset();
    }
    statusButtonPopover_.performClose();
    if (eventMonitor_) {
        eventMonitor_->stop();
    }
}

void AppDelegate::popoverWillShow()
{
    if (!statusItem_) {
        return;
    }
    if (!anchor_) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return;
        }
        const PopoverPosition position =
            desktop_.popoverPosition ? desktop_.popoverPosition() : PopoverPosition::automatic;
        statusButtonPopover_.setFrame(popoverCornerFrame(statusButtonPopover_.contentSize(), position,
                                                         {screen->geometry(), screen->availableGeometry()},
                                                         desktop_.trayAtBottom));
        return;
    }
    // Right under the icon (above it for a bottom panel), on the icon's screen.
    const QPoint reference = anchor_->isEmpty() ? anchor_->topLeft() : anchor_->center();
    statusButtonPopover_.setFrame(popoverFrame(statusButtonPopover_.contentSize(), *anchor_, screenAreaAt(reference)));
}

void AppDelegate::popoverDidClose()
{
    anchor_.reset();
}

bool AppDelegate::isOwnLocation(QPoint location) const
{
    if (ownWindows_ && ownWindows_->contains(location)) {
        return true;
    }
    return statusItem_ && statusItem_->geometry().contains(location);
}

} // namespace vantrel
