#include "panel/PanelImages.h"

#include "oslinux/files/Bundle.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cmath>

namespace vantrel::panel {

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
    imageView.setPixmap(panelImage(name, imageView.size(), imageView.devicePixelRatioF()));
}

void setImage(QAbstractButton& button, std::string_view name)
{
    button.setIcon(QIcon(panelImage(name, button.iconSize(), button.devicePixelRatioF())));
}

} // namespace vantrel::panel
