/*
 * Keeps the agent's tray icon with one holder at a time and turns presses from any holder into a
 * StatusItemActivation for the handler. The constructor may export a StatusNotifierItem whose host
 * callback asks statusNotifierHostAnswer whether to take, decline or ask again about a host;
 * hostShown then moves the icon with moveTo. moveTo destroys whichever Qt tray icon or own
 * embedded icon no longer holds it, builds the new one with the stored tooltip and visibility, and
 * calls showImage so the image reaches it. The exported notifier item stays alive and gets every
 * image and tooltip, even while an XEmbed holder shows the icon.
 */
#include "app/agent/StatusItem.h"

#include "app/agent/EmbeddedTrayIcon.h"
#include "app/agent/HostCoordinates.h"
#include "oslinux/desktop/X11Desktop.h"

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

// Every screen's geometry in QGuiApplication's order, handed to activationScreenPoint to judge the
// point a host reports.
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
    // An icon that lists no sizes is rendered at each of scalableIconSides, which gives five
    // square requests.
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty()) {
        for (const int side : scalableIconSides) {
            sizes.append(QSize(side, side));
        }
    }
    std::vector<os::StatusIconPixmap> pixmaps;
    for (const QSize& size : sizes) {
        // Rendered at device pixel ratio 1, so the image's pixel size is what the host gets.
        const QImage image = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        // Null images are skipped, and so is any size already made: QIcon::pixmap may return a
        // smaller image than requested, so two requests can yield the same dimensions, and a host
        // needs one image per size.
        if (image.isNull() || std::any_of(pixmaps.begin(), pixmaps.end(), [&](const os::StatusIconPixmap& made) {
                return made.width == image.width() && made.height == image.height();
            })) {
            continue;
        }
        os::StatusIconPixmap pixmap{image.width(), image.height(), QByteArray()};
        // Four bytes per pixel: a 22×22 image takes 1936 bytes.
        pixmap.argb.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<uchar*>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, out += 4) {
                // Format_ARGB32 keeps each pixel as a native-endian 0xAARRGGBB word; writing it
                // big-endian lays the bytes out as A, R, G, B on any host byte order.
                qToBigEndian(line[x], out);
            }
        }
        pixmaps.push_back(std::move(pixmap));
    }
    return pixmaps;
}

os::StatusNotifierItem::HostAnswer
StatusItem::statusNotifierHostAnswer(const std::optional<std::string>& hostProcessName, bool embeddingTrayRunning,
                                     bool mayWaitForTray)
{
    using Answer = os::StatusNotifierItem::HostAnswer;
    // Any host other than gnome-shell, or one whose process is unknown, gets the item.
    if (!hostProcessName || *hostProcessName != "gnome-shell") {
        return Answer::take;
    }
    if (embeddingTrayRunning) {
        return Answer::decline;
    }
    // GNOME with no XEmbed tray yet: asked about again while waits remain, otherwise taken so the
    // icon is not left with no holder.
    return mayWaitForTray ? Answer::askAgainSoon : Answer::take;
}

StatusItem::StatusItem(Hosts hosts, os::X11Desktop* x11, Menu menu) : x11_(x11)
{
    if (hosts == Hosts::statusNotifierFirst) {
        notifierItem_ = std::make_unique<os::StatusNotifierItem>(
            QStringLiteral("vantrelmenu"), QStringLiteral("VantrelMenu"),
            [this](const os::StatusNotifierActivation& activation) { takeStatusNotifierActivation(activation); },
            os::StatusNotifierMenu{std::move(menu.entries), std::move(menu.clicked)},
            [this](const std::optional<std::string>& hostProcessName) {
                // With no X11 desktop both flags are false, so a GNOME host is always taken;
                // otherwise askAgainSoon answers are counted against embeddingTrayWaits, so the
                // host is asked about at most six times before it is taken.
                const auto answer =
                    statusNotifierHostAnswer(hostProcessName, x11_ != nullptr && x11_->systemTrayRunning(),
                                             x11_ != nullptr && embeddingTrayWaited_ < embeddingTrayWaits);
                if (answer == os::StatusNotifierItem::HostAnswer::askAgainSoon) {
                    ++embeddingTrayWaited_;
                }
                // Kept so that hostShown(false) sends the icon to the agent's own embedded icon
                // after this host was declined.
                declinedForEmbedding_ = answer == os::StatusNotifierItem::HostAnswer::decline;
                return answer;
            },
            [this](bool shown) { hostShown(shown); });
        // An item that could not be put on the bus is dropped, and the XEmbed tray takes the icon
        // below.
        if (!notifierItem_->exported()) {
            notifierItem_.reset();
        }
    }
    // With a watcher on the bus the item learns soon whether a host shows it;
    // without one the XEmbed tray takes the icon now.
    if (!notifierItem_ || !os::statusNotifierWatcherPresent()) {
        moveTo(Holder::embeddingTray);
    }
}

StatusItem::~StatusItem() = default;

void StatusItem::setIcon(const QIcon& icon)
{
    icon_ = icon;
    showImage();
}

void StatusItem::setLogo(const QIcon& icon, const QString& themedName, const QString& themePath)
{
    logo_ = icon;
    logoName_ = themedName;
    logoThemePath_ = themePath;
    // setIcon with the logo itself gives showImage equal cache keys, so the themed name goes to
    // the host.
    setIcon(icon);
}

void StatusItem::showImage()
{
    // Only the Qt-side holder that exists gets the image here; a notifier host gets it through the
    // notifier item below.
    switch (holder_) {
    case Holder::embeddingTray:
        trayIcon_->setIcon(icon_);
        break;
    case Holder::ownEmbedding:
        ownIcon_->setIcon(icon_);
        break;
    case Holder::statusNotifierHost:
    case Holder::none:
        break;
    }
    if (notifierItem_) {
        // The same image as the logo (a copy keeps its key): the host may look
        // it up by name and draw it in its bar's colour.
        const bool logo = !logo_.isNull() && icon_.cacheKey() == logo_.cacheKey();
        // For any image other than the logo, name and theme path are cleared, so the host has only
        // the pixmaps.
        notifierItem_->setIconName(logo ? logoName_ : QString(), logo ? logoThemePath_ : QString());
        notifierItem_->setIcon(statusIconPixmaps(icon_));
    }
}

void StatusItem::setToolTip(const QString& toolTip)
{
    toolTip_ = toolTip;
    // The tooltip is stored so a holder built later by moveTo gets it too.
    if (trayIcon_) {
        trayIcon_->setToolTip(toolTip);
    }
    if (ownIcon_) {
        ownIcon_->setToolTip(toolTip);
    }
    if (notifierItem_) {
        notifierItem_->setToolTip(toolTip);
    }
}

QRect StatusItem::geometry() const
{
    // Only the XEmbed holders know their place on screen; for a notifier host the point comes with
    // each press instead, so an empty QRect is returned.
    switch (holder_) {
    case Holder::embeddingTray:
        return trayIcon_->geometry();
    case Holder::ownEmbedding:
        return ownIcon_->screenGeometry();
    case Holder::statusNotifierHost:
    case Holder::none:
        break;
    }
    return {};
}

void StatusItem::show()
{
    // Stored so a holder that moveTo builds later is shown at once.
    visible_ = true;
    if (trayIcon_) {
        trayIcon_->show();
    }
    if (ownIcon_) {
        ownIcon_->embed();
    }
}

void StatusItem::hostShown(bool shown)
{
    if (shown) {
        moveTo(Holder::statusNotifierHost);
    } else {
        // Beside a watcher that has no host, Qt's own tray icon may go to the
        // watcher instead of the XEmbed tray (Qt 6.8 does: nothing shows); the
        // agent's own XEmbed icon always goes to the tray.
        const bool ownIcon = (declinedForEmbedding_ || os::statusNotifierWatcherPresent()) && x11_ != nullptr &&
                             x11_->systemTrayRunning();
        moveTo(ownIcon ? Holder::ownEmbedding : Holder::embeddingTray);
    }
}

void StatusItem::moveTo(Holder holder)
{
    // Moving to the current holder keeps the existing icon objects untouched.
    if (holder == holder_) {
        return;
    }
    switch (holder) {
    case Holder::statusNotifierHost:
        logInfo("A StatusNotifierItem host shows the icon.");
        break;
    case Holder::ownEmbedding:
        logInfo("The icon goes to the XEmbed tray beside GNOME Shell's StatusNotifierItem host.");
        break;
    case Holder::embeddingTray:
        // The move from none during construction is the normal start and is not logged.
        if (holder_ != Holder::none) {
            logInfo("No StatusNotifierItem host shows the icon; it goes to the XEmbed tray.");
        }
        break;
    case Holder::none:
        break;
    }
    holder_ = holder;
    // Every holder but the new one is dropped before the new one is made, so at most one Qt-side
    // icon exists.
    if (holder != Holder::embeddingTray) {
        trayIcon_.reset();
    }
    if (holder != Holder::ownEmbedding) {
        ownIcon_.reset();
    }
    if (holder == Holder::embeddingTray && !trayIcon_) {
        // Qt puts its icon into an XEmbed tray as long as no host is registered
        // when it first looks.
        trayIcon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(trayIcon_.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) { takeEmbeddingTrayActivation(reason); });
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            logInfo("No system tray yet; the icon appears when one starts.");
        }
        trayIcon_->setToolTip(toolTip_);
        if (visible_) {
            trayIcon_->show();
        }
    }
    if (holder == Holder::ownEmbedding && !ownIcon_) {
        // x11_ is set here: hostShown picks ownEmbedding only when it is.
        ownIcon_ = std::make_unique<EmbeddedTrayIcon>(
            *x11_, [this](Qt::MouseButton button) { takeOwnEmbeddingPress(button); });
        ownIcon_->setToolTip(toolTip_);
        if (visible_) {
            ownIcon_->embed();
        }
    }
    // The new holder has no image yet; this also refreshes the notifier item's name and pixmaps.
    showImage();
}

void StatusItem::takeOwnEmbeddingPress(Qt::MouseButton button)
{
    StatusItemActivation activation;
    switch (button) {
    case Qt::LeftButton:
        activation.kind = StatusItemActivation::Kind::primary;
        break;
    case Qt::RightButton:
        activation.kind = StatusItemActivation::Kind::context;
        break;
    case Qt::MiddleButton:
        activation.kind = StatusItemActivation::Kind::secondary;
        break;
    default:
        // Buttons other than left, right and middle are ignored.
        return;
    }
    if (activated_) {
        activated_(activation);
    }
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
    // The only source of the doubleClick kind; the notifier item and the own embedded icon never
    // produce it.
    case QSystemTrayIcon::DoubleClick:
        activation.kind = StatusItemActivation::Kind::doubleClick;
        break;
    case QSystemTrayIcon::MiddleClick:
        activation.kind = StatusItemActivation::Kind::secondary;
        break;
    default:
        return;
    }
    if (activated_) {
        activated_(activation);
    }
}

void StatusItem::takeStatusNotifierActivation(const os::StatusNotifierActivation& activation)
{
    if (holder_ != Holder::statusNotifierHost) {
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
    // The host's process name picks how its coordinates are read; screenPoint is optional and may
    // stay empty.
    const auto host = notifierItem_->hostProcessName();
    taken.screenPoint =
        activationScreenPoint(QPoint(activation.x, activation.y),
                              hostCoordinatesOf(host ? std::optional<std::string_view>(*host) : std::nullopt),
                              activation.activationTokenGiven, screenGeometries());
    if (activated_) {
        activated_(taken);
    }
}

} // namespace vantrel
