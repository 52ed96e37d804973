#pragma once
// A card's last ten minutes as a small graph: one line per figure over a time
// axis ending now, its scale labelled at the top ("100%", "2.0 MB/s") and at the
// bottom ("0"). Time without data is hatched and left without a line: a gap is
// shown as a gap, not as zeros; without any data the graph says so in words.

#include "metrics/figures/FigureHistory.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

namespace vantrel::panel {

enum class HistoryScale { percent, rate, bytes };

class HistoryGraph final : public QWidget {
public:
    explicit HistoryGraph(QWidget* parent = nullptr);

    // figures: the lines to draw (the network card draws two), each in its own colour.
    void setHistory(const std::vector<figures::HistorySample>& samples, std::vector<figures::HistoryFigure> shown,
                    HistoryScale scale, double now);

    // The plotting area inside the labels, and the colour of the nth line (for tests).
    QRect plotArea() const;
    static QColor lineColor(std::size_t index);
    // The top of the scale, in the figure's unit.
    double scaleTop() const { return top_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString valueText(double value) const;
    QString describe() const;
    int xOf(double time) const;

    std::vector<figures::HistoryFigure> shown_;
    std::vector<std::vector<std::vector<figures::HistoryPoint>>> runs_; // per figure
    HistoryScale scale_ = HistoryScale::percent;
    double now_ = 0.0;
    double top_ = 100.0;
};

} // namespace vantrel::panel
