#pragma once
// The agent's spine: the launch sequence that installs the status item and
// prepares the popover and its outside-press monitor, the toggle between the
// popover's shown and hidden states, and the quit request.

#include "app/EventMonitor.h"
#include "app/StatusPopover.h"

#include <QPoint>
#include <QRect>

#include <chrono>
#include <memory>
#include <optional>

class QSystemTrayIcon;

namespace vantrel {
class OwnWindows;
namespace os {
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
    };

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
    void popoverDidClose() override;

    StatusPopover& statusButtonPopover() { return statusButtonPopover_; }
    EventMonitor* eventMonitor() const { return eventMonitor_.get(); }
    QSystemTrayIcon* statusItem() const { return statusItem_.get(); }
    // Whether the panel holding the icon is dark, as decided at launch.
    bool darkPanel() const { return darkPanel_; }
    // Whether a screen position lies on one of the agent's windows (the
    // popover, its menus, the card-detail popup) or the status icon.
    bool isOwnLocation(QPoint location) const;

private:
    void statusItemActivated(int reason);

    StatusPopover statusButtonPopover_;
    std::unique_ptr<OwnWindows> ownWindows_;
    std::unique_ptr<EventMonitor> eventMonitor_;
    std::unique_ptr<QSystemTrayIcon> statusItem_;
    std::unique_ptr<os::DistributedNotificationObserver> quitObserver_;
    Desktop desktop_;
    // Where the show was asked from: the icon's geometry, or an empty
    // rectangle at the pointer when the host gives none.
    std::optional<QRect> anchor_;
    std::chrono::steady_clock::time_point lastOutsideClose_{};
    bool darkPanel_ = false;
};

} // namespace vantrel
