/*
 * Draws and animates the scan. A timer runs only between show and hide and calls advance, which
 * turns the angle by the time measured since the last frame. paintEvent draws the following parts
 * in order: the disc, a fading wedge behind the sweep angle, three rings, the leading edge, five
 * fixed items brightened by how recently the sweep passed them, and the centre dot. Colours are
 * resolved from the seven key fields through uiColor at each paint. The colour callback fills
 * those keys when set and again on palette or style changes.
 */
#include "platform/PlinthUI/PlinthScanView.h"

#include "platform/PlinthUITools/PlinthStyling.h"

#include <QConicalGradient>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plinth {
namespace {

// Where the found items sit: angle (degrees, clockwise from twelve) and distance (share of the radius).
constexpr std::array<std::pair<double, double>, 5> kItems{
    {{38, 0.62}, {115, 0.38}, {198, 0.74}, {262, 0.52}, {322, 0.30}}};

double normalized(double degrees)
{
    // fmod keeps the dividend's sign, so -30 stays -30 and is moved to 330, while 725 gives 5.
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

// How far behind the sweep an angle lies (0 to 360).
double behind(double sweep, double angle)
{
    // For example, a sweep at 10 and an item at 350 give normalized(-340) = 20, so the item lies
    // 20 degrees behind.
    return normalized(sweep - angle);
}

QPointF pointAt(QPointF centre, double radius, double degreesFromTwelve)
{
    // Screen angle zero points to three o'clock and y grows downward, so subtracting 90 makes 0
    // point up and larger angles turn clockwise.
    const double radians = (degreesFromTwelve - 90.0) * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians)};
}

} // namespace

PlinthScanView::PlinthScanView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    timer_.setInterval(kFrameInterval);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
}

void PlinthScanView::setColorCallback(ColorCallback callback)
{
    colorCallback_ = std::move(callback);
    if (colorCallback_) {
        colorCallback_(*this);
    }
    update();
}

std::array<std::string, 7> PlinthScanView::colorKeys() const
{
    return {backgroundColorKey, outerRingColorKey, innerRingColorKey, sweepColorKey,
            sweepTailColorKey,  itemColorKey,      centerColorKey};
}

void PlinthScanView::setSweepAngle(double degrees)
{
    // A NaN or infinite angle resets the sweep to twelve o'clock.
    angle_ = std::isfinite(degrees) ? normalized(degrees) : 0.0;
    update();
}

void PlinthScanView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The clock restarts on show, so the first frame does not jump by the whole time the view was
    // hidden.
    clock_.start();
    timer_.start();
}

void PlinthScanView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
}

void PlinthScanView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The keys are refreshed only when a callback is set, and only for palette or style changes.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && colorCallback_) {
        colorCallback_(*this);
        update();
    }
}

void PlinthScanView::advance()
{
    // Turn by the time that passed, so a late frame does not slow the sweep.
    const double seconds = static_cast<double>(clock_.restart()) / 1000.0;
    // At the 33 ms interval, a frame turns the sweep by 120*0.033 = 3.96 degrees.
    angle_ = normalized(angle_ + kDegreesPerSecond * seconds);
    update();
}

void PlinthScanView::paintEvent(QPaintEvent* /*event*/)
{
    const double side = std::min(width(), height());
    // Below 8 pixels of side, nothing is drawn.
    if (side < 8) {
        return;
    }
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The one-pixel margin keeps the antialiased edge of the disc inside the widget.
    const double radius = side / 2.0 - 1.0;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(Qt::NoPen);
    painter.setBrush(uiColor(backgroundColorKey, 1.0));
    painter.drawEllipse(centre, radius, radius);

    // The sweep: a wedge of 90 degrees fading from the sweep colour to the tail colour, then to nothing.
    QColor sweep = uiColor(sweepColorKey, 0.55);
    QColor tail = uiColor(sweepTailColorKey, 0.18);
    QColor none = uiColor(sweepTailColorKey, 0.0);
    // QConicalGradient runs counter-clockwise from three o'clock.
    QConicalGradient gradient(centre, 90.0 - angle_);
    gradient.setColorAt(0.0, sweep);
    gradient.setColorAt(0.12, tail);
    gradient.setColorAt(0.25, none);
    gradient.setColorAt(1.0, none);
    QPainterPath wedge;
    wedge.moveTo(centre);
    // The arc spans 90 degrees counter-clockwise from the edge, which is the quarter behind it.
    // This matches the gradient stops from 0 to 0.25, since 90/360 = 0.25.
    wedge.arcTo(QRectF(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2), 90.0 - angle_, 90.0);
    wedge.closeSubpath();
    painter.setBrush(gradient);
    painter.drawPath(wedge);

    painter.setBrush(Qt::NoBrush);
    // Pen widths scale with the side but never drop below their floor; for example, a side of 180
    // gives an outer ring width of 2.
    painter.setPen(QPen(uiColor(outerRingColorKey, 1.0), std::max(1.0, side / 90.0)));
    painter.drawEllipse(centre, radius * 0.97, radius * 0.97);
    painter.setPen(QPen(uiColor(innerRingColorKey, 1.0), std::max(1.0, side / 120.0)));
    painter.drawEllipse(centre, radius * 0.66, radius * 0.66);
    painter.drawEllipse(centre, radius * 0.34, radius * 0.34);

    // The sweep's leading edge.
    painter.setPen(QPen(uiColor(sweepColorKey, 1.0), std::max(1.5, side / 70.0), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, pointAt(centre, radius * 0.97, angle_));

    // Items light up as the sweep passes and fade over the next half turn.
    painter.setPen(Qt::NoPen);
    for (const auto& [itemAngle, distance] : kItems) {
        // For example, an item at 38 with the sweep at 83 lies 45 behind, so fade is 0.75 and the
        // value given to uiColor is 0.8125. Items more than 180 behind stay at 0.25.
        const double fade = 1.0 - std::min(behind(angle_, itemAngle), 180.0) / 180.0;
        const double dot = side / 28.0;
        painter.setBrush(uiColor(itemColorKey, 0.25 + 0.75 * fade));
        painter.drawEllipse(pointAt(centre, radius * distance, itemAngle), dot, dot);
    }

    painter.setBrush(uiColor(centerColorKey, 1.0));
    painter.drawEllipse(centre, side / 16.0, side / 16.0);
}

} // namespace plinth
