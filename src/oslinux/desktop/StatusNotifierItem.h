#pragma once
// The agent's own StatusNotifierItem on the session bus (org.kde.StatusNotifierItem
// at /StatusNotifierItem, under a name of the form org.kde.StatusNotifierItem-PID-1),
// with its menu (com.canonical.dbusmenu at /MenuBar). It is registered with the
// org.kde.StatusNotifierWatcher only while the watcher says a host shows items:
// a watcher alone (kded5 started by any KDE program on i3 or XFCE) shows
// nothing. It follows the watcher's restarts and its hosts coming and going.
// Unlike Qt's own item it hands on where the host says the press was, and
// which process the host is.

#include "oslinux/desktop/DBusMenu.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::os {

inline constexpr const char* statusNotifierWatcherService = "org.kde.StatusNotifierWatcher";

// One image of the icon: width × height pixels, each ARGB32 in network byte order.
struct StatusIconPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};

// A press the host passed on: Activate (primary), ContextMenu (context) or
// SecondaryActivate (secondary), with the host's x and y as given.
struct StatusNotifierActivation {
    enum class Kind { primary, context, secondary };
    Kind kind = Kind::primary;
    int x = 0;
    int y = 0;
    // The host handed an XDG activation token just before the press; hosts that
    // do (KDE Plasma, GNOME Shell) give screen coordinates.
    bool activationTokenGiven = false;
};

// Whether a host's watcher owns its name on the session bus now.
bool statusNotifierWatcherPresent();

// The item's menu: its entries, read when a host is about to show it, and what
// a chosen entry does.
struct StatusNotifierMenu {
    DBusMenu::EntriesSource entries;
    DBusMenu::ClickHandler clicked;
};

class StatusNotifierItem {
public:
    using ActivationHandler = std::function<void(const StatusNotifierActivation&)>;
    // Whether to hand the item to the host that is there, by the name of the
    // process that owns the watcher (none when it cannot be told), or to ask
    // again in a moment (something the answer depends on may be on its way).
    enum class HostAnswer { take, decline, askAgainSoon };
    using HostChoice = std::function<HostAnswer(const std::optional<std::string>& hostProcessName)>;
    // Told whenever the item comes to be shown by a host (true) or stops being
    // shown (false): no watcher, no host, the host declined or refused it.
    using ShownHandler = std::function<void(bool shown)>;

    // Exports the item and its menu at once and, while a host is registered
    // and chosen, registers the item with the watcher.
    StatusNotifierItem(QString id, QString title, ActivationHandler activated, StatusNotifierMenu menu,
                       HostChoice choice, ShownHandler shownChanged);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Whether the item is on the bus (a second one in the same process is not).
    bool exported() const;
    // Whether a host shows the item: the current watcher, with a host
    // registered, accepted it.
    bool registered() const;
    // The name of the process that owns the watcher (its /proc comm), once known.
    std::optional<std::string> hostProcessName() const;

    // The images, for hosts that draw what they are given; the themed icon's
    // name and the folder of the theme that holds it, for hosts that look icons
    // up (and recolour symbolic ones for their bar). An empty name: images only.
    void setIcon(std::vector<StatusIconPixmap> pixmaps);
    void setIconName(const QString& name, const QString& themePath);
    void setToolTip(const QString& text);

private:
    class Exported;
    std::unique_ptr<Exported> exported_;
};

} // namespace vantrel::os
