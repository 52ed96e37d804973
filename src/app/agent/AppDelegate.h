#pragma once
// The agent's spine: the launch sequence that installs the status item and
// prepares the popover and its outside-press monitor, the toggle between the
// popover's shown and hidden states, and the quit request.

#include "app/agent/EventMonitor.h"
#include "app/agent/PopoverPlacement.h"
#include "app/agent/StatusItem.h"
#include "app/agent/StatusPopover.h"
#include "panel/PreferenceMenu.h"

#include <QPoint>
#include <QRect>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace vantrel {
class OwnWindows;
namespace dispatch {
class Timer;
}
namespace os {
class DesktopColorScheme;
class DistributedNotificationObserver;
class X11Desktop;
} // namespace os

// Who asked for a toggle: the status item (with where the press was), an
// outside press, or nobody in particular.
struct Sender {
    enum class Kind { statusItem, event, none };
    Kind kind = Kind::none;
    QPoint pointer;             // statusItem: the pointer at the press
    std::optional<Event> event; // event: the press that closed the popover
    // statusItem: where the host said the press was on the screen, when it can be trusted.
    std::optional<QPoint> hostPoint;
};

// A press on the icon while the popover is open reaches the agent twice on hosts
// that give no icon geometry (StatusNotifierItem): the host's window takes the
// press, so it counts as a press outside the popover (which closes it), and then
// the host sends the icon's activation. An activation this soon after such a
// close belongs to the same press and must not reopen the popover. Where the
// icon has geometry (an XEmbed tray) a press on it is the agent's own and never
// closes the popover from outside, so every activation counts.
inline constexpr std::chrono::milliseconds samePressWindow(250);
bool isSamePressAsOutsideClose(QRect iconGeometry, std::chrono::steady_clock::duration sinceOutsideClose);

class AppDelegate final : public StatusPopover::Delegate {
public:
    // What the desktop offers the delegate; x11 is none off X11.
    struct Desktop {
        GlobalEventMonitors* eventMonitors = nullptr;
        os::X11Desktop* x11 = nullptr;
        // Under a Wayland compositor the pointer Qt reports is stale (X's
        // pointer does not follow it over Wayland surfaces, and a Wayland client
        // only learns it over its own).
        bool waylandSession = false;
        // sway centres every new floating window, X or Wayland, whatever it
        // asks; its IPC moves the popover where it belongs once it is mapped.
        bool swayIpc = false;
        // The desktop's panel sits at the bottom unless the user moved it.
        bool trayAtBottom = false;
        // GNOME Shell, whose top bar is dark whatever the colour scheme.
        bool gnomeShell = false;
        // KDE Plasma, whose panel follows the colour scheme (light Breeze as it ships).
        bool kdePlasma = false;
        // The user's choice for where the popover goes when the host does not
        // say where the icon is; read at every show.
        std::function<PopoverPosition()> popoverPosition;
        // The agent's own StatusNotifierItem where a host's watcher runs; off,
        // only Qt's XEmbed icon.
        StatusItem::Hosts statusItemHosts = StatusItem::Hosts::statusNotifierFirst;
        // What the tray menu's entries do (the panel's preference menu's
        // actions); Quit ends the agent when none is given.
        panel::PreferenceMenuActions menuActions;
    };

    // The tray menu, as hosts and the agent's own menu show it: the panel
    // (toggles it), About, Feedback, Preference, Quit, with separators as in
    // the panel's preference menu; titles in the interface language of the moment.
    enum class MenuEntry { panel = 1, about = 3, feedback = 4, preference = 6, quit = 8 };
    static std::vector<os::DBusMenuEntry> trayMenuEntries();

    AppDelegate(StatusPopover::ControllerFactory panelFactory, Desktop desktop);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The launch sequence: quit observer, UI configuration, monitor (not
    // started), status item.
    void applicationDidFinishLaunching();
    void applicationWillTerminate() {}
    // Ends the event loop; main then returns through the normal termination.
    void terminate();

    void toggleDisplayView(const Sender& sender);
    void showDisplayView(const Sender& sender);
    void closeDisplayView(const Sender& sender);

    void popoverWillShow() override;
    void popoverDidResize() override;
    void popoverDidMove() override;
    void popoverDidClose() override;

    // A press on the icon, as the tray reported it.
    void statusItemActivated(const StatusItemActivation& activation);
    // Runs what a tray menu entry does.
    void trayMenuChosen(int entry);
    // The agent's own tray menu, for trays that show none of the item's; none
    // before it first popped up.
    QMenu* trayMenu() const { return trayMenu_.get(); }

    StatusPopover& statusButtonPopover() { return statusButtonPopover_; }
    EventMonitor* eventMonitor() const { return eventMonitor_.get(); }
    StatusItem* statusItem() const { return statusItem_.get(); }
    // Whether the panel holding the icon is dark, as decided at launch.
    bool darkPanel() const { return darkPanel_; }
    // Whether a screen position lies on one of the agent's windows (the
    // popover, its menus, the card-detail popup) or the status icon.
    bool isOwnLocation(QPoint location) const;

private:
    // Toggles once for any number of presses that arrive before the toggle
    // runs: a host that floods Activate costs one toggle, and nothing piles up.
    void toggleOnceForPendingPresses(const Sender& sender);
    void popUpTrayMenu(std::optional<QPoint> hostPoint);
    // Decides the panel's darkness from what the desktop says now and sets the image.
    void showPanelImage();
    // Asks sway to move the mapped popover to the frame it was given, again
    // every few milliseconds until sway has mapped it.
    void placeThroughSway();
    void moveThroughSway(QPoint position);

    StatusPopover statusButtonPopover_;
    std::unique_ptr<OwnWindows> ownWindows_;
    std::unique_ptr<EventMonitor> eventMonitor_;
    std::unique_ptr<StatusItem> statusItem_;
    std::unique_ptr<os::DistributedNotificationObserver> quitObserver_;
    Desktop desktop_;
    // The desktop's colour scheme, followed while the agent runs, where the tray
    // says nothing of its colours.
    std::shared_ptr<const void> colorSchemeChanges_; // redraws the icon while kept
    // Where the show was asked from: the icon's geometry, or an empty
    // rectangle at the press the host reported or at the pointer when the host
    // gives no geometry; none when nothing tells (the popover goes to a corner
    // of the screen).
    std::optional<QRect> anchor_;
    std::chrono::steady_clock::time_point lastOutsideClose_{};
    std::shared_ptr<dispatch::Timer> swayPlacement_;
    // Where sway was asked to put the shown popover, and how often it was
    // asked again this showing because sway had moved it elsewhere.
    std::optional<QPoint> swayPosition_;
    int swayReplacements_ = 0;
    std::unique_ptr<QMenu> trayMenu_;
    std::optional<Sender> pendingToggle_;
    bool darkPanel_ = false;
};

} // namespace vantrel
