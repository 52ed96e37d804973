#pragma once
// The agent's own StatusNotifierItem on the session bus (org.kde.StatusNotifierItem
// at /StatusNotifierItem, under a name of the form org.kde.StatusNotifierItem-PID-1),
// registered with the host's org.kde.StatusNotifierWatcher whenever one is on the
// bus, again after the watcher restarts. Unlike Qt's own item it hands on where
// the host says the press was, and which process the host is.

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

class StatusNotifierItem {
public:
    using ActivationHandler = std::function<void(const StatusNotifierActivation&)>;

    // Exports the item at once and registers it with the watcher whenever one
    // is there. hostRegistered is called each time a watcher took the item.
    StatusNotifierItem(QString id, QString title, ActivationHandler activated, std::function<void()> hostRegistered);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Whether the item is on the bus (a second one in the same process is not).
    bool exported() const;
    // Whether the current watcher accepted the item.
    bool registered() const;
    // The name of the process that owns the watcher (its /proc comm), once known.
    std::optional<std::string> hostProcessName() const;

    void setIcon(std::vector<StatusIconPixmap> pixmaps);
    void setToolTip(const QString& text);

private:
    class Exported;
    std::unique_ptr<Exported> exported_;
};

} // namespace vantrel::os
