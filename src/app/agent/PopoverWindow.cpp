/*
 * Sets up the popover's window and passes its Escape key, resize and move events to handlers that
 * the owner installs. The constructor fixes the palette, the translucency and a layout without
 * margins; that layout's fixed-size constraint makes the window take its content view's size.
 * paintEvent draws the rounded shape only when the window is translucent.
 */
#include "app/agent/PopoverWindow.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVBoxLayout>

namespace vantrel {
namespace {

QPalette lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    palette.setColor(QPalette::Button, QColor(240, 240, 240));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    return palette;
}

} // namespace

PopoverWindow::PopoverWindow(bool translucent, double cornerRadius)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      translucent_(translucent), cornerRadius_(cornerRadius)
{
    setWindowTitle(QStringLiteral("VantrelMenu"));
    setAccessibleName(QStringLiteral("VantrelMenu"));
    setPalette(lightPalette());
    setAttribute(Qt::WA_TranslucentBackground, translucent_);
    setAutoFillBackground(!translucent_);
    auto* layout = new QVBoxLayout(this); // owned by the window
    layout->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize makes the layout resize the window to its content's size hint whenever that
    // hint changes, so the window cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PopoverWindow::setContentView(QWidget& view)
{
    // Reparenting makes the window own the view, so the view is deleted with the window;
    // adjustSize applies the view's size at once instead of waiting for the next layout pass.
    view.setParent(this);
    layout()->addWidget(&view);
    view.show();
    adjustSize();
}

void PopoverWindow::paintEvent(QPaintEvent*)
{
    if (!translucent_) {
        return; // the window's own background fills it, corners included
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    // The fill uses the palette's Window colour, which lightPalette sets to white, so only the
    // rounded shape is opaque.
    painter.fillPath(shape, palette().color(QPalette::Window));
}

void PopoverWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape with no handler installed falls through to QWidget's default handling, like every
    // other key.
    if (event->key() == Qt::Key_Escape && escape_) {
        escape_();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopoverWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resizes and moves of a hidden window, such as those before the first show, reach no handler.
    if (isVisible() && resized_) {
        resized_();
    }
}

void PopoverWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isVisible() && moved_) {
        moved_();
    }
}

} // namespace vantrel
