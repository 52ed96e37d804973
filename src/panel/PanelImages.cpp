#include "panel/PanelImages.h"

#include "oslinux/files/Bundle.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <QSvgRenderer>

#include <cmath>

namespace vantrel::panel {
namespace {

// The property under which a widget keeps what its image was drawn from.
constexpr const char* kShownImage = "vantrelShownPanelImage";

// What an image is drawn from: the same name at the same size and scale gives
// the same pixels.
QString imageKey(std::string_view name, QSize size, double devicePixelRatio)
{
    return QStringLiteral("%1 %2x%3 @%4")
        .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))
        .arg(size.width())
        .arg(size.height())
        .arg(devicePixelRatio);
}

// Whether the widget shows this image already; else it is noted as shown. The
// panels set their images at every opening, and a pixmap drawn again is a new
// one to Qt: the icon caches key their scaled and disabled copies by the
// pixmap, so each drawing would leave copies behind that nothing asks for again.
bool showsAlready(QWidget& widget, const QString& key)
{
    if (widget.property(kShownImage).toString() == key) {
        return true;
    }
    widget.setProperty(kShownImage, key);
    return false;
}

} // namespace

QPixmap panelImage(std::string_view name, QSize size, double devicePixelRatio)
{
    const auto path = os::Bundle::mainBundle().pathForResource(name, "svg");
    if (!path || size.isEmpty()) {
        return {};
    }
    QSvgRenderer renderer(QString::fromStdString(path->string()));
    if (!renderer.isValid()) {
        return {};
    }
    const QSize natural = renderer.defaultSize();
    QSize shown = natural.isEmpty() ? size : natural;
    if (shown.width() > size.width() || shown.height() > size.height()) {
        shown = shown.scaled(size, Qt::KeepAspectRatio);
    }
    QPixmap pixmap(shown * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(shown)));
    return pixmap;
}

void setImage(QLabel& imageView, std::string_view name)
{
    const QSize size = imageView.size();
    const double devicePixelRatio = imageView.devicePixelRatioF();
    if (!showsAlready(imageView, imageKey(name, size, devicePixelRatio))) {
        imageView.setPixmap(panelImage(name, size, devicePixelRatio));
    }
}

void setImage(QAbstractButton& button, std::string_view name)
{
    const QSize size = button.iconSize();
    const double devicePixelRatio = button.devicePixelRatioF();
    if (!showsAlready(button, imageKey(name, size, devicePixelRatio))) {
        button.setIcon(QIcon(panelImage(name, size, devicePixelRatio)));
    }
}

} // namespace vantrel::panel
