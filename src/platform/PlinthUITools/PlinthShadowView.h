#pragma once
// A drop shadow painted behind a view by a sibling of it, from a picture made
// once per size of the view. A shadow as a graphics effect on the view would
// draw the whole view again, offscreen, at every change of anything inside it
// (a figure ticking in a card), which costs several milliseconds each time.

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace plinth {

class PlinthShadowView : public QWidget {
public:
    // Gives target (which has a parent) its shadow: the one it has, made
    // anew, or a new one in target's parent, directly below target, following it.
    static PlinthShadowView& attach(QWidget& target, QColor color, double blurRadius, QPointF offset);

    // The shadow of target, if it has one.
    static PlinthShadowView* of(const QWidget& target);

    // An empty shadow in target's parent; attach() is the way to give one.
    explicit PlinthShadowView(QWidget& target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setShadow(QColor color, double blurRadius, QPointF offset);
    void follow();
    int margin() const;

    QPointer<QWidget> target_;
    QColor color_;
    double blurRadius_ = 0.0;
    QPointF offset_;
    QPixmap picture_; // for the target's size at the time it was made
};

} // namespace plinth
