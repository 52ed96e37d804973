/*
 * Paints a drop shadow for a widget from a sibling stacked directly below it. The constructor
 * records the shadow on the target as a property, which of() reads back, and filters the target's
 * events, so each move, resize, show, hide or restacking runs follow() to match geometry,
 * visibility and stacking. paintEvent draws the target's rounded shape into an image, blurs its
 * alpha and keeps the result as picture_ until the size changes or setShadow clears it.
 */
#include "platform/PlinthUITools/PlinthShadowView.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace plinth {
namespace {

constexpr auto kShadowProperty = "plinthShadowView";
constexpr auto kRadiusProperty = "plinthCornerRadius"; // the corner radius setFrame gave the target

// A box blur of the alpha channel, once along each axis: enough to soften the
// edge of a shape by a few pixels.
void blurAlpha(QImage& image, int radius)
{
    if (radius <= 0) {
        return;
    }
    const int width = image.width();
    const int height = image.height();
    std::vector<int> line(static_cast<std::size_t>(std::max(width, height)));
    // One pass per axis: each row (horizontal) or column is copied to line, then every pixel gets
    // the mean alpha of the 2 * radius + 1 values around it, counting those beyond the edge as
    // zero. With radius 2, the first pixel of a fully opaque row gets (3 * 255) / 5 = 153.
    const auto pass = [&](bool horizontal) {
        const int length = horizontal ? width : height;
        const int count = horizontal ? height : width;
        for (int index = 0; index < count; ++index) {
            const auto pixel = [&](int position) -> QRgb& {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(horizontal ? index : position));
                return row[horizontal ? position : index];
            };
            for (int position = 0; position < length; ++position) {
                // Copied first so the averages read the old alphas, not ones this pass has already
                // changed.
                line[static_cast<std::size_t>(position)] = qAlpha(pixel(position));
            }
            for (int position = 0; position < length; ++position) {
                int sum = 0;
                for (int step = -radius; step <= radius; ++step) {
                    const int source = position + step;
                    sum += source >= 0 && source < length ? line[static_cast<std::size_t>(source)] : 0;
                }
                const int alpha = sum / (2 * radius + 1);
                const QRgb old = pixel(position);
                pixel(position) = qRgba(qRed(old), qGreen(old), qBlue(old), alpha);
            }
        }
    };
    pass(true);
    pass(false);
}

} // namespace

PlinthShadowView::PlinthShadowView(QWidget& target) : QWidget(target.parentWidget()), target_(&target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Stored as a QObject*, which of() casts back with dynamic_cast, so any other object under the
    // property gives null.
    target.setProperty(kShadowProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    target.installEventFilter(this);
}

PlinthShadowView& PlinthShadowView::attach(QWidget& target, QColor color, double blurRadius, QPointF offset)
{
    PlinthShadowView* shadow = of(target);
    if (shadow == nullptr) {
        // Owned by the parent, like the target.
        shadow = std::make_unique<PlinthShadowView>(target).release();
    }
    shadow->setShadow(color, blurRadius, offset);
    return *shadow;
}

void PlinthShadowView::setShadow(QColor color, double blurRadius, QPointF offset)
{
    color_ = color;
    // Clamped to 0-64; an infinite or NaN radius gives no blur.
    blurRadius_ = std::isfinite(blurRadius) ? std::clamp(blurRadius, 0.0, 64.0) : 0.0;
    offset_ = offset;
    // Cleared so the next paint builds the picture anew with the new values.
    picture_ = QPixmap();
    follow();
    update();
}

PlinthShadowView* PlinthShadowView::of(const QWidget& target)
{
    return dynamic_cast<PlinthShadowView*>(target.property(kShadowProperty).value<QObject*>());
}

int PlinthShadowView::margin() const
{
    // The room the shadow needs on each side of the target: a blur of 6.5 with an offset of (0, 3)
    // gives 7 + 3 = 10 pixels.
    return static_cast<int>(std::ceil(blurRadius_)) +
           static_cast<int>(std::ceil(std::max(std::abs(offset_.x()), std::abs(offset_.y()))));
}

void PlinthShadowView::follow()
{
    if (!target_) {
        hide();
        return;
    }
    const int around = margin();
    setGeometry(target_->geometry().adjusted(-around, -around, around, around));
    // Hidden only with a target hidden on purpose; otherwise shown with it.
    setVisible(
        !(target_->testAttribute(Qt::WA_WState_ExplicitShowHide) && target_->testAttribute(Qt::WA_WState_Hidden)));
    // Directly below the target among its siblings; ZOrderChange runs this again when the target
    // is restacked.
    stackUnder(target_);
}

bool PlinthShadowView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PlinthShadowView::paintEvent(QPaintEvent*)
{
    if (!target_) {
        return;
    }
    const double ratio = devicePixelRatioF();
    // In device pixels, so the shadow stays sharp on a scaled screen.
    const QSize wanted = (QSizeF(size()) * ratio).toSize();
    if (picture_.size() != wanted) {
        QImage image(wanted, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(ratio, ratio);
            const int around = margin();
            // The target's rectangle sits margin() in from each edge, moved by the offset; a
            // target without a radius property gets square corners.
            const QRectF shape = QRectF(around, around, target_->width(), target_->height()).translated(offset_);
            const double radius = target_->property(kRadiusProperty).toDouble();
            QPainterPath path;
            path.addRoundedRect(shape, radius, radius);
            painter.fillPath(path, color_);
        }
        // The blur is scaled to device pixels too: a blur of 6 at a ratio of 2 spreads over 12.
        blurAlpha(image, static_cast<int>(std::lround(blurRadius_ * ratio)));
        picture_ = QPixmap::fromImage(image);
        picture_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

} // namespace plinth
