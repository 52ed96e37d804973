/*
 * Shows the agent's tray icon either as an exported StatusNotifierItem or as a Qt QSystemTrayIcon
 * for XEmbed trays, and turns presses on either into one StatusItemActivation for a single
 * handler. The icon and tooltip are kept in members so that, when a StatusNotifierItem host
 * appears after start, moveToStatusNotifierHost can drop the Qt icon and replay both onto the
 * item. While both objects exist, the Qt icon wins: the setters go to it and presses from the item
 * are ignored. statusIconPixmaps turns a QIcon into the raw big-endian ARGB images the item sends.
 */
#include "app/StatusItem.h"

#include "app/HostCoordinates.h"

#include "Services/LogService.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QtEndian>

#include <algorithm>

namespace vantrel {
namespace {

// The sizes trays draw an icon at, for an icon that has no sizes of its own.
constexpr int scalableIconSides[] = {16, 22, 32, 48, 64};

std::vector<QRect> screenGeometries()
{
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back(screen->geometry());
    }
    return screens;
}

} // namespace

std::vector<os::StatusIconPixmap> statusIconPixmaps(const QIcon& icon)
{
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty()) {
        for (const int side : scalableIconSides) {
            sizes.append(QSize(side, side));
        }
    }
    std::vector<os::StatusIconPixmap> pixmaps;
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        // QIcon::pixmap never returns more than the size asked and may return less, so two
        // requested sizes can yield one image size. Only the first image of each size is kept, and
        // null images are skipped.
        if (image.isNull() || std::any_of(pixmaps.begin(), pixmaps.end(), [&](const os::StatusIconPixmap& made) {
                return made.width == image.width() && made.height == image.height();
            })) {
            continue;
        }
        os::StatusIconPixmap pixmap{image.width(), image.height(), QByteArray()};
        // Four bytes a pixel, widened to qsizetype before the multiply: a 22x22 image takes 1936
        // bytes.
        pixmap.argb.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<uchar*>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, out += 4) {
                // Format_ARGB32 holds each pixel as a native quint32 0xAARRGGBB, so writing it
                // big-endian gives the bytes A, R, G, B in that order on any host.
                qToBigEndian(line[x], out);
            }
        }
        pixmaps.push_back(std::move(pixmap));
    }
    return pixmaps;
}

StatusItem::StatusItem(Hosts hosts)
{
    if (hosts == Hosts::statusNotifierFirst) {
        notifierItem_ = std::make_unique<os::StatusNotifierItem>(
            QStringLiteral("vantrelmenu"), QStringLiteral("VantrelMenu"),
            [this](const os::StatusNotifierActivation& activation) { takeStatusNotifierActivation(activation); },
            [this] { moveToStatusNotifierHost(); });
        // An item that failed to export is dropped, which sends control into the tray branch
        // below.
        if (!notifierItem_->exported()) {
            notifierItem_.reset();
        }
    }
    // Qt chooses its own D-Bus item when a watcher is there; only an XEmbed
    // tray is left to it.
    if (!notifierItem_ || !os::statusNotifierWatcherPresent()) {
        // When the item exported but no watcher runs yet, both objects now exist. The Qt icon
        // serves until a host arrives and moveToStatusNotifierHost removes it.
        trayIcon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(trayIcon_.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) { takeEmbeddingTrayActivation(reason); });
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            logInfo("No system tray yet; the icon appears when one starts.");
        }
    }
}

StatusItem::~StatusItem() = default;

void StatusItem::setIcon(const QIcon& icon)
{
    // Kept even while the Qt icon is live, so a later move to a notifier host can rebuild the
    // pixmaps from it.
    icon_ = icon;
    if (trayIcon_) {
        trayIcon_->setIcon(icon);
    } else if (notifierItem_) {
        notifierItem_->setIcon(statusIconPixmaps(icon));
    }
}

void StatusItem::setToolTip(const QString& toolTip)
{
    toolTip_ = toolTip;
    if (trayIcon_) {
        trayIcon_->setToolTip(toolTip);
    } else if (notifierItem_) {
        notifierItem_->setToolTip(toolTip);
    }
}

QRect StatusItem::geometry() const
{
    return trayIcon_ ? trayIcon_->geometry() : QRect();
}

void StatusItem::show()
{
    // The notifier item gets no show call here; only the Qt icon needs one.
    if (trayIcon_) {
        trayIcon_->show();
    }
}

void StatusItem::moveToStatusNotifierHost()
{
    // A repeated notice, or one when the item alone was made, finds no Qt icon and does nothing.
    if (!trayIcon_) {
        return;
    }
    // A host came after the agent: its item replaces the XEmbed icon.
    logInfo("A StatusNotifierItem host took the icon.");
    // Deleting the Qt icon makes inStatusNotifierHost true and lets takeStatusNotifierActivation
    // pass presses on from now on.
    trayIcon_.reset();
    notifierItem_->setIcon(statusIconPixmaps(icon_));
    notifierItem_->setToolTip(toolTip_);
}

void StatusItem::takeEmbeddingTrayActivation(int reason)
{
    StatusItemActivation activation;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        activation.kind = StatusItemActivation::Kind::primary;
        break;
    case QSystemTrayIcon::Context:
        activation.kind = StatusItemActivation::Kind::context;
        break;
    case QSystemTrayIcon::DoubleClick:
        activation.kind = StatusItemActivation::Kind::doubleClick;
        break;
    case QSystemTrayIcon::MiddleClick:
        activation.kind = StatusItemActivation::Kind::secondary;
        break;
    // Any other reason, such as Unknown, reaches no handler; a middle click above becomes
    // secondary.
    default:
        return;
    }
    if (activated_) {
        activated_(activation);
    }
}

void StatusItem::takeStatusNotifierActivation(const os::StatusNotifierActivation& activation)
{
    if (trayIcon_) {
        return; // a press on an item no host shows
    }
    StatusItemActivation taken;
    switch (activation.kind) {
    case os::StatusNotifierActivation::Kind::primary:
        taken.kind = StatusItemActivation::Kind::primary;
        break;
    case os::StatusNotifierActivation::Kind::context:
        taken.kind = StatusItemActivation::Kind::context;
        break;
    case os::StatusNotifierActivation::Kind::secondary:
        taken.kind = StatusItemActivation::Kind::secondary;
        break;
    }
    // The host's process name, or nullopt when unknown, goes to hostCoordinatesOf. Together with
    // the token flag and every screen's geometry, activationScreenPoint decides the optional
    // screenPoint, which can stay empty.
    const auto host = notifierItem_->hostProcessName();
    taken.screenPoint =
        activationScreenPoint(QPoint(activation.x, activation.y),
                              hostCoordinatesOf(host ? std::optional<std::string_view>(*host) : std::nullopt),
                              activation.activationTokenGiven, screenGeometries());
    // With no handler set, the press is dropped.
    if (activated_) {
        activated_(taken);
    }
}

} // namespace vantrel
