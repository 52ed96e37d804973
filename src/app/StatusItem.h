#pragma once
// The agent's icon in the desktop's tray. Where a StatusNotifierItem host runs
// (its watcher is on the session bus: KDE Plasma, GNOME Shell's extension,
// waybar), the agent's own item, which knows where the host says the press
// was; an XEmbed tray otherwise, through Qt, until a host's watcher comes.

#include "oslinux/desktop/StatusNotifierItem.h"

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSystemTrayIcon;

namespace vantrel {

// A press on the icon.
struct StatusItemActivation {
    enum class Kind { primary, context, doubleClick, secondary };
    Kind kind = Kind::primary;
    // Where the press was on the screen, when the host said so in a way that
    // can be trusted.
    std::optional<QPoint> screenPoint;
};

class StatusItem {
public:
    enum class Hosts { embeddingTrayOnly, statusNotifierFirst };
    using ActivationHandler = std::function<void(const StatusItemActivation&)>;

    explicit StatusItem(Hosts hosts);
    ~StatusItem();
    StatusItem(const StatusItem&) = delete;
    StatusItem& operator=(const StatusItem&) = delete;

    QIcon icon() const { return icon_; }
    void setIcon(const QIcon& icon);
    QString toolTip() const { return toolTip_; }
    void setToolTip(const QString& toolTip);
    // The icon's place on the screen where the tray tells it (XEmbed); invalid otherwise.
    QRect geometry() const;
    void show();
    void setActivationHandler(ActivationHandler handler) { activated_ = std::move(handler); }

    // Whether a StatusNotifierItem host holds the icon, not an XEmbed tray.
    bool inStatusNotifierHost() const { return notifierItem_ && !trayIcon_; }

private:
    void takeEmbeddingTrayActivation(int reason);
    void takeStatusNotifierActivation(const os::StatusNotifierActivation& activation);
    void moveToStatusNotifierHost();

    QIcon icon_;
    QString toolTip_;
    ActivationHandler activated_;
    std::unique_ptr<os::StatusNotifierItem> notifierItem_;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
};

// The icon as StatusNotifierItem hosts take it: one image per size they draw
// (the icon's own sizes, or a range for a scalable one), each pixel ARGB32 in
// network byte order.
std::vector<os::StatusIconPixmap> statusIconPixmaps(const QIcon& icon);

} // namespace vantrel
