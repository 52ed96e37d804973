/*
 * A push button that reports the pointer's entry and exit to an optional callback, after the base
 * class has handled each event.
 */
#include "platform/PlinthUI/HoverButton.h"

namespace plinth {

HoverButton::HoverButton(QWidget* parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void HoverButton::setHoverCallback(HoverCallback callback)
{
    hoverCallback_ = std::move(callback);
}

void HoverButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // With no callback set, entry and exit only get Qt's default handling.
    if (hoverCallback_) {
        hoverCallback_(*this, true);
    }
}

void HoverButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    if (hoverCallback_) {
        hoverCallback_(*this, false);
    }
}

} // namespace plinth
