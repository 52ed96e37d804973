#include "app/agent/EmbeddedTrayIcon.h"

#include "oslinux/desktop/X11Desktop.h"

#include <QMouseEvent>
#include <QPainter>

namespace vantrel {
namespace {

// The size GNOME's and most XEmbed trays give an icon until they resize it.
constexpr int initialSide = 22;

} // namespace

EmbeddedTrayIcon::EmbeddedTrayIcon(os::X11Desktop& desktop, PressHandler pressed)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint), desktop_(desktop),
      pressed_(std::move(pressed))
{
    // Qt's X11 platform gives a window of this name the visual the tray asks
    // for and a backing store that draws over the tray's own background.
    setObjectName(QStringLiteral("QSystemTrayIconSys"));
    setWindowTitle(QStringLiteral("VantrelMenu"));
    setAttribute(Qt::WA_AlwaysShowToolTips, true);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setGeometry(QRect(0, 0, initialSide, initialSide));
    setMinimumSize(initialSide, initialSide);
}

bool EmbeddedTrayIcon::embed()
{
    if (embedded_) {
        return true;
    }
    embedded_ = desktop_.requestSystemTrayDock(static_cast<std::uint32_t>(winId()));
    if (embedded_) {
        show();
    }
    return embedded_;
}

void EmbeddedTrayIcon::setIcon(const QIcon& icon)
{
    icon_ = icon;
    update();
}

QRect EmbeddedTrayIcon::screenGeometry() const
{
    if (!embedded_ || !isVisible()) {
        return {};
    }
    const auto area = desktop_.windowArea(static_cast<std::uint32_t>(winId()));
    return area ? QRect(area->x, area->y, area->width, area->height) : QRect();
}

void EmbeddedTrayIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Square, centred, at most the window's shorter side.
    const int side = qMin(width(), height());
    const QRect target((width() - side) / 2, (height() - side) / 2, side, side);
    icon_.paint(&painter, target);
}

void EmbeddedTrayIcon::mousePressEvent(QMouseEvent* event)
{
    if (pressed_) {
        pressed_(event->button());
    }
}

void EmbeddedTrayIcon::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports the second press of a quick pair as a double click: it is a
    // press like any other.
    mousePressEvent(event);
}

} // namespace vantrel
