#pragma once
// A ring gauge: the whole ring in the track colour, and from twelve o'clock
// clockwise the share of it that the percent gives, in the ring colour of its
// configuration key (ProgressColor).

#include <QColor>
#include <QWidget>

#include <string>

namespace plinth {

class PlinthCircleProcessView : public QWidget {
public:
    PlinthCircleProcessView(QRect frame, double trackWidth, QColor trackColor, std::string configKey,
                            QWidget* parent = nullptr);

    // Whole-number percent, held within 0 to 100.
    void setProgress(int percent);
    int progress() const { return progress_; }

    double trackWidth() const { return trackWidth_; }
    const std::string& configKey() const { return configKey_; }

    // The ring colour the gauge paints with (its key's, else the kit's accent).
    QColor ringColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double trackWidth_;
    QColor trackColor_;
    std::string configKey_;
    int progress_ = 0;
};

} // namespace plinth
