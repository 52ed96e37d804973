#pragma once
// The agent's icon in the desktop's tray, never in none while a tray runs:
// - where a StatusNotifierItem host is registered with the watcher (KDE Plasma,
//   waybar), the agent's own item, which knows where the host says the press was
//   and carries the menu;
// - where that host is GNOME Shell's AppIndicator extension and its XEmbed tray
//   runs too, an embedded window of the agent's own: every single press reaches
//   it and it knows where it is (the extension's item gets only double presses);
// - an XEmbed tray through Qt otherwise: no watcher, a watcher with no host
//   (kded5 on i3 or XFCE), or when the host or its watcher goes; and back to
//   the host when it comes again.

#include "oslinux/desktop/StatusNotifierItem.h"

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSystemTrayIcon;

namespace vantrel {
class EmbeddedTrayIcon;
namespace os {
class X11Desktop;
}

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

    // The tray's menu, for the hosts that show one of the item's own.
    struct Menu {
        os::DBusMenu::EntriesSource entries;
        os::DBusMenu::ClickHandler clicked;
    };

    // x11: the X11 desktop, for the XEmbed tray beside GNOME's host; none off X11.
    StatusItem(Hosts hosts, os::X11Desktop* x11 = nullptr, Menu menu = {});
    ~StatusItem();
    StatusItem(const StatusItem&) = delete;
    StatusItem& operator=(const StatusItem&) = delete;

    QIcon icon() const { return icon_; }
    void setIcon(const QIcon& icon);
    // The logo: shown now, and for hosts that look icons up by name, named as
    // a themed icon in the theme folder given; any other image set later goes
    // by its pixels alone until the logo is set again.
    void setLogo(const QIcon& icon, const QString& themedName, const QString& themePath);
    QString toolTip() const { return toolTip_; }
    void setToolTip(const QString& toolTip);
    // The icon's place on the screen where the tray tells it (XEmbed); invalid otherwise.
    QRect geometry() const;
    void show();
    void setActivationHandler(ActivationHandler handler) { activated_ = std::move(handler); }

    // Who holds the icon now.
    enum class Holder { none, statusNotifierHost, embeddingTray, ownEmbedding };
    Holder holder() const { return holder_; }
    // Whether a StatusNotifierItem host holds the icon, not an XEmbed tray.
    bool inStatusNotifierHost() const { return holder_ == Holder::statusNotifierHost; }

    // Whether to hand the item to a StatusNotifierItem host run by the process
    // named, or keep to the XEmbed tray: GNOME Shell's extension with its XEmbed
    // tray running passes single presses only to an XEmbed icon. GNOME starts
    // XWayland, and with it that tray, only when an X client comes: while
    // mayWaitForTray, a GNOME host without the tray yet is asked about again.
    static os::StatusNotifierItem::HostAnswer
    statusNotifierHostAnswer(const std::optional<std::string>& hostProcessName, bool embeddingTrayRunning,
                             bool mayWaitForTray);
    // How many times a GNOME host is asked about again while its XEmbed tray is not there yet.
    static constexpr int embeddingTrayWaits = 6;

private:
    void takeEmbeddingTrayActivation(int reason);
    void takeStatusNotifierActivation(const os::StatusNotifierActivation& activation);
    void takeOwnEmbeddingPress(Qt::MouseButton button);
    void hostShown(bool shown);
    void moveTo(Holder holder);
    void showImage();

    os::X11Desktop* x11_ = nullptr;
    QIcon icon_;
    QIcon logo_;
    QString logoName_;
    QString logoThemePath_;
    QString toolTip_;
    ActivationHandler activated_;
    Holder holder_ = Holder::none;
    bool visible_ = false;
    // The last host was declined for the XEmbed tray beside it.
    bool declinedForEmbedding_ = false;
    int embeddingTrayWaited_ = 0;
    std::unique_ptr<os::StatusNotifierItem> notifierItem_;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    std::unique_ptr<EmbeddedTrayIcon> ownIcon_;
};

// The icon as StatusNotifierItem hosts take it: one image per size they draw
// (the icon's own sizes, or a range for a scalable one), each pixel ARGB32 in
// network byte order.
std::vector<os::StatusIconPixmap> statusIconPixmaps(const QIcon& icon);

} // namespace vantrel
