#pragma once
// The animated scan: a disc with two rings, a sweep turning round it, a few
// found items lighting up as the sweep passes, and a centre. Each part's
// colour is a colour key, resolved from the loaded configuration at paint time.
// The sweep turns only while the view is visible: hidden, it keeps no timer.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

namespace plinth {

class PlinthScanView : public QWidget {
public:
    using ColorCallback = std::function<void(PlinthScanView& scanView)>;

    // The seven colour keys, in this order.
    std::string backgroundColorKey;
    std::string outerRingColorKey;
    std::string innerRingColorKey;
    std::string sweepColorKey;
    std::string sweepTailColorKey;
    std::string itemColorKey;
    std::string centerColorKey;

    explicit PlinthScanView(QWidget* parent = nullptr);

    // Keeps the callback and calls it at once, and again whenever the theme or
    // the palette changes, so the keys can follow them.
    void setColorCallback(ColorCallback callback);

    std::array<std::string, 7> colorKeys() const;

    bool isAnimating() const { return timer_.isActive(); }

    // The sweep's angle in degrees, clockwise from twelve o'clock.
    double sweepAngle() const { return angle_; }
    void setSweepAngle(double degrees);

    static constexpr int kFrameInterval = 33;          // milliseconds, about 30 frames a second
    static constexpr double kDegreesPerSecond = 120.0; // one turn in three seconds

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void advance();

    ColorCallback colorCallback_;
    QTimer timer_;
    QElapsedTimer clock_;
    double angle_ = 0;
};

} // namespace plinth
