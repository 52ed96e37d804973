/*
 * Paints a ring gauge: the full track circle, then a clockwise arc from twelve o'clock that covers
 * the progress share. The arc takes its colour from the configuration key, with a fixed fallback.
 * setProgress clamps the value and repaints only on a change. paintEvent fits the ring into the
 * largest centred square, inset by half the pen width.
 */
#include "platform/PlinthUI/PlinthCircleProcessView.h"

#include "platform/PlinthUITools/PlinthStyling.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace plinth {
namespace {

// The ring colour when the key gives none: the accent of the shipped files.
const QColor kDefaultRingColor(0x2F, 0x7B, 0xF5);

} // namespace

PlinthCircleProcessView::PlinthCircleProcessView(QRect frame, double trackWidth, QColor trackColor,
                                                 std::string configKey, QWidget* parent)
    : QWidget(parent), trackWidth_(std::isfinite(trackWidth) ? std::max(0.0, trackWidth) : 0.0),
      trackColor_(trackColor), configKey_(std::move(configKey))
{
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PlinthCircleProcessView::setProgress(int percent)
{
    // For example, 150 is held at 100 and -5 at 0; setting the current value again causes no
    // repaint.
    const int held = std::clamp(percent, 0, 100);
    if (held != progress_) {
        progress_ = held;
        update();
    }
}

QColor PlinthCircleProcessView::ringColor() const
{
    // The colour is looked up on every paint, so a changed configuration shows at the next
    // repaint.
    return progressColor(configKey_).value_or(kDefaultRingColor);
}

void PlinthCircleProcessView::paintEvent(QPaintEvent* /*event*/)
{
    const double side = std::min(width(), height());
    const double inset = trackWidth_ / 2.0;
    // A side no larger than the pen would leave the ring with no positive size.
    if (side <= trackWidth_) {
        return;
    }
    // The stroke is centred on the path, so the half-width inset keeps it inside the widget. For
    // example, a 100x80 widget with width 10 gives side 80 and the rectangle (15, 5, 70, 70).
    const QRectF ring((width() - side) / 2.0 + inset, (height() - side) / 2.0 + inset, side - trackWidth_,
                      side - trackWidth_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    QPen track(trackColor_, trackWidth_, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(track);
    painter.drawEllipse(ring);

    // At 0 percent only the track is drawn.
    if (progress_ > 0) {
        // For example, 25 percent gives -25*5760/100 = -1440, which is -90 degrees; the negative
        // span runs clockwise, from twelve to three.
        QPen arc(ringColor(), trackWidth_, Qt::SolidLine, Qt::FlatCap);
        painter.setPen(arc);
        // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
        painter.drawArc(ring, 90 * 16, -progress_ * 360 * 16 / 100);
    }
}

} // namespace plinth
