#include "app/agent/AppDelegate.h"

#include "Services/identity/AgentIdentifiers.h"
#include "app/agent/OwnWindows.h"
#include "app/agent/PopoverPlacement.h"
#include "app/agent/StatusItemImage.h"
#include "app/agent/UIConfigurationLoader.h"
#include "oslinux/desktop/DesktopAppearance.h"
#include "oslinux/desktop/DistributedNotificationCenter.h"
#include "oslinux/desktop/SwayIpc.h"
#include "oslinux/dispatch/Dispatch.h"
#include "oslinux/desktop/X11Desktop.h"
#include "platform/PlinthUITools/PlinthLocalization.h"

#include "Services/LogService.h"

#include <QApplication>
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <string>

namespace vantrel {
namespace {

// sway maps the popover within a few frames of the show; a second is plenty.
constexpr double swayPlacementInterval = 0.02;
constexpr int swayPlacementAttempts = 50;
// sway centres a floating X window again whenever the window asks for a size,
// even the one it has, and the agent's request may reach sway after the move
// it asked for: the popover goes back where it belongs, a few times a showing
// (not a fight with a user who drags it away).
constexpr int swayReplacementsPerShowing = 5;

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

AppDelegate::~AppDelegate()
{
    // The desktop connection may outlive the delegate.
    if (desktop_.x11 != nullptr) {
        desktop_.x11->setSystemTrayColorsHandler({});
    }
}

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
    statusItem_ = std::make_unique<StatusItem>(
        desktop_.statusItemHosts, desktop_.x11,
        StatusItem::Menu{&AppDelegate::trayMenuEntries, [this](int entry) { trayMenuChosen(entry); }});

    // 5. Its popover delegate, image and action.
    statusButtonPopover_.setDelegate(this);
    statusButtonPopover_.setCloseRequestHandler([this] { closeDisplayView(Sender{}); });
    if (desktop_.x11 != nullptr) {
        desktop_.x11->setSystemTrayColorsHandler([this] { showPanelImage(); });
    }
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
    hints.kdePlasma = desktop_.kdePlasma;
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
        statusItem_->setLogo(menuLogo(darkPanel_), symbolicLogoName(), symbolicLogoThemePath());
    }
}

std::vector<os::DBusMenuEntry> AppDelegate::trayMenuEntries()
{
    const auto entry = [](MenuEntry id, const char* titleKey) {
        return os::DBusMenuEntry{static_cast<int>(id), plinth::localizedText(titleKey), false, true};
    };
    const auto separator = [](int id) { return os::DBusMenuEntry{id, {}, true, true}; };
    return {
        os::DBusMenuEntry{static_cast<int>(MenuEntry::panel), QStringLiteral("VantrelMenu"), false, true},
        separator(2),
        entry(MenuEntry::about, "menu_about_vantrel_label"),
        entry(MenuEntry::feedback, "menu_provide_feedback_label"),
        separator(5),
        entry(MenuEntry::preference, "menu_preference_label"),
        separator(7),
        entry(MenuEntry::quit, "menu_quit_label"),
    };
}

void AppDelegate::trayMenuChosen(int entry)
{
    const auto run = [](const std::function<void()>& action) {
        if (action) {
            action();
        }
    };
    switch (static_cast<MenuEntry>(entry)) {
    case MenuEntry::panel:
        toggleDisplayView(Sender{Sender::Kind::statusItem, QCursor::pos(), std::nullopt, std::nullopt});
        break;
    case MenuEntry::about:
        run(desktop_.menuActions.openAboutPage);
        break;
    case MenuEntry::feedback:
        run(desktop_.menuActions.openFeedbackPage);
        break;
    case MenuEntry::preference:
        run(desktop_.menuActions.openPreferencePage);
        break;
    case MenuEntry::quit:
        if (desktop_.menuActions.quitMenuAction) {
            desktop_.menuActions.quitMenuAction();
        } else {
            terminate();
        }
        break;
    }
}

void AppDelegate::statusItemActivated(const StatusItemActivation& activation)
{
    // XEmbed trays deliver a left press as primary, a right press as context,
    // and a quick second press as a double click, all on press;
    // StatusNotifierItem hosts send Activate (primary), and ContextMenu
    // (context) only where they show no menu of the item's own.
    switch (activation.kind) {
    case StatusItemActivation::Kind::primary:
    case StatusItemActivation::Kind::doubleClick:
        toggleOnceForPendingPresses(
            Sender{Sender::Kind::statusItem, QCursor::pos(), std::nullopt, activation.screenPoint});
        break;
    case StatusItemActivation::Kind::context:
        popUpTrayMenu(activation.screenPoint);
        break;
    case StatusItemActivation::Kind::secondary:
        break;
    }
}

void AppDelegate::toggleOnceForPendingPresses(const Sender& sender)
{
    if (pendingToggle_) {
        return;
    }
    pendingToggle_ = sender;
    dispatch::current().asyncMain([this] {
        const Sender pending = *pendingToggle_;
        pendingToggle_.reset();
        toggleDisplayView(pending);
    });
}

void AppDelegate::popUpTrayMenu(std::optional<QPoint> hostPoint)
{
    if (statusButtonPopover_.isShown()) {
        closeDisplayView(Sender{});
    }
    if (!trayMenu_) {
        trayMenu_ = std::make_unique<QMenu>();
        trayMenu_->setTitle(QStringLiteral("VantrelMenu"));
    }
    trayMenu_->clear();
    for (const os::DBusMenuEntry& entry : trayMenuEntries()) {
        if (entry.separator) {
            trayMenu_->addSeparator();
            continue;
        }
        QAction* action = trayMenu_->addAction(entry.label);
        const int id = entry.id;
        QObject::connect(action, &QAction::triggered, trayMenu_.get(), [this, id] { trayMenuChosen(id); });
    }
    // Under the icon where the tray says where it is, else at the press.
    const QRect icon = statusItem_ ? statusItem_->geometry() : QRect();
    QPoint at = hostPoint.value_or(QCursor::pos());
    if (icon.isValid() && !icon.isEmpty()) {
        at = desktop_.trayAtBottom || icon.center().y() > screenAreaAt(icon.center()).center().y()
                 ? icon.topLeft() - QPoint(0, trayMenu_->sizeHint().height())
                 : icon.bottomLeft() + QPoint(0, 1);
    }
    trayMenu_->popup(at);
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
        swayReplacements_ = 0;
        placeThroughSway();
    }
}

void AppDelegate::placeThroughSway()
{
    const QWidget* window = statusButtonPopover_.window();
    if (window == nullptr) {
        return;
    }
    swayPosition_ = window->geometry().topLeft();
    moveThroughSway(*swayPosition_);
}

void AppDelegate::moveThroughSway(QPoint position)
{
    // The agent's one window of that title; sway maps an X window a moment
    // after Qt's show, a Wayland one after its first frame.
    const std::string command = "[pid=" + std::to_string(QCoreApplication::applicationPid()) +
                                " title=\"^VantrelMenu$\"] floating enable, move absolute position " +
                                std::to_string(position.x()) + " " + std::to_string(position.y());
    if (swayPlacement_) {
        swayPlacement_->invalidate();
    }
    auto attempts = std::make_shared<int>(0);
    swayPlacement_ = dispatch::current().scheduledTimer(
        swayPlacementInterval, true, [this, command, attempts](dispatch::Timer& timer) {
            if (!statusButtonPopover_.isShown()) {
                timer.invalidate();
                return;
            }
            // sway re-centres a floating X window on its size request without
            // committing it, so it may count the popover at the asked position
            // while the X window sits in the middle, and a move to where it
            // counts it sends the X window nothing: a command of its own
            // commits the pending state first.
            os::runSwayCommand("nop");
            if (os::runSwayCommand(command) || ++*attempts >= swayPlacementAttempts) {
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

void AppDelegate::popoverDidResize()
{
    popoverWillShow();
    if (desktop_.swayIpc && statusButtonPopover_.isShown()) {
        placeThroughSway();
    }
}

void AppDelegate::popoverDidMove()
{
    const QWidget* window = statusButtonPopover_.window();
    if (!desktop_.swayIpc || !swayPosition_ || window == nullptr || window->geometry().topLeft() == *swayPosition_ ||
        (swayPlacement_ && swayPlacement_->isValid()) || swayReplacements_ >= swayReplacementsPerShowing) {
        return;
    }
    ++swayReplacements_;
    moveThroughSway(*swayPosition_);
}

void AppDelegate::popoverDidClose()
{
    anchor_.reset();
    swayPosition_.reset();
}

bool AppDelegate::isOwnLocation(QPoint location) const
{
    if (ownWindows_ && ownWindows_->contains(location)) {
        return true;
    }
    return statusItem_ && statusItem_->geometry().contains(location);
}

} // namespace vantrel
