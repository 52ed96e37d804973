/*
 * Draws a card's recent figures as lines over a fixed span that ends at now. setHistory must come
 * before painting: it splits the samples into runs per figure, picks the scale top and sets the
 * accessible description. paintEvent then maps times through xOf and values against top_, and
 * hatches where the first figure has no run. describe gives the same content in words for
 * assistive technology.
 */
#include "panel/HistoryGraph.h"

#include "oslinux/text/ByteCountFormatter.h"
#include "metrics/figures/CardDetails.h"
#include "platform/PlinthUITools/PlinthLocalization.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vantrel::panel {
namespace {

constexpr int labelHeight = 12;

// The legend and description names. The trailing empty string covers a value outside the enum.
QString figureName(figures::HistoryFigure figure)
{
    switch (figure) {
    case figures::HistoryFigure::cpuLoad:
        return plinth::localizedText("menu_detail_history_cpu_label");
    case figures::HistoryFigure::downloadRate:
        return plinth::localizedText("menu_detail_history_download_label");
    case figures::HistoryFigure::uploadRate:
        return plinth::localizedText("menu_detail_history_upload_label");
    case figures::HistoryFigure::usedMemory:
        return plinth::localizedText("menu_detail_history_memory_label");
    }
    return {};
}

// A scale top that reads well: 1, 2 or 5 times a power of ten of the unit's steps.
double roundedUp(double value)
{
    // The negated test also catches NaN, so an empty, all-zero or NaN maximum gets a top of 1.
    if (!(value > 0.0)) {
        return 1.0;
    }
    // Worked: 3.2 has power 1 and returns 5. 20 has power 10 and returns 20. 0.07 has power 0.01,
    // passes 0.01, 0.02 and 0.05, and returns 0.1.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (value <= step * power) {
            return step * power;
        }
    }
    return 10.0 * power;
}

} // namespace

HistoryGraph::HistoryGraph(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(plinth::localizedText("menu_detail_history_label"));
    setMinimumHeight(64);
}

QSize HistoryGraph::sizeHint() const
{
    return {240, 72};
}

QColor HistoryGraph::lineColor(std::size_t index)
{
    // Blue and orange keep apart for the common colour-vision deficiencies.
    return index == 0 ? QColor(0x1f, 0x77, 0xd4) : QColor(0xe0, 0x7b, 0x10);
}

void HistoryGraph::setHistory(const std::vector<figures::HistorySample>& samples,
                              std::vector<figures::HistoryFigure> shown, HistoryScale scale, double now)
{
    // Runs are rebuilt on every call. runs_ holds one entry per shown figure in the same order,
    // which lineColor, the legend and describe rely on.
    shown_ = std::move(shown);
    scale_ = scale;
    now_ = now;
    runs_.clear();
    double highest = 0.0;
    for (const auto figure : shown_) {
        runs_.push_back(figures::historyRuns(samples, figure));
        for (const auto& run : runs_.back()) {
            for (const auto& point : run) {
                highest = std::max(highest, point.value);
            }
        }
    }
    // Percent always tops at 100, whatever the data.
    if (scale_ == HistoryScale::percent) {
        top_ = 100.0;
    } else if (scale_ == HistoryScale::rate) {
        // Rates are written in units of 1024: a round top in those units ("2.0 MB/s").
        double unit = 1.0;
        // Worked: a highest of 1572864 B/s moves unit to 1024 and then to 1048576, leaving 1.5,
        // which rounds up to 2, so top_ is 2097152.
        while (highest / unit >= 1024.0) {
            unit *= 1024.0;
        }
        top_ = roundedUp(highest / unit) * unit;
    } else {
        // Worked: 7.3e9 bytes has power 1e9 and passes 2e9 and 5e9, so the top is 1e10.
        top_ = roundedUp(highest); // byte counts are written in units of 1000
    }
    // Comes after shown_, now_ and runs_ are set, since describe reads all three.
    setAccessibleDescription(describe());
    update();
}

QRect HistoryGraph::plotArea() const
{
    // Leaves a labelHeight strip at the top and bottom, and pulls the right and bottom in by one
    // pixel so the outline drawRect makes stays inside the widget.
    return rect().adjusted(0, labelHeight, -1, -labelHeight - 1);
}

int HistoryGraph::xOf(double time) const
{
    const QRect area = plotArea();
    // Linear over the span ending at now_: a time half a span ago lands mid-width. Older or later
    // times clamp to the edges.
    const double share =
        std::clamp((time - (now_ - figures::FigureHistory::span)) / figures::FigureHistory::span, 0.0, 1.0);
    return area.left() + static_cast<int>(std::lround(share * area.width()));
}

QString HistoryGraph::valueText(double value) const
{
    switch (scale_) {
    case HistoryScale::percent:
        return QString::fromStdString(figures::percentText(value));
    case HistoryScale::rate:
        return QString::fromStdString(figures::rateText(value));
    case HistoryScale::bytes:
        // The value is truncated to whole bytes for the formatter.
        return QString::fromStdString(os::NSByteCountFormatter().stringFromByteCount(static_cast<std::int64_t>(value)));
    }
    return {};
}

void HistoryGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = plotArea();
    const QColor text = palette().color(QPalette::WindowText);
    QColor faint = text;
    faint.setAlpha(60);
    painter.setPen(faint);
    painter.drawRect(area);

    // Hatch what no figure covers: the gaps of the first (or only) figure.
    const auto& runs = runs_.empty() ? std::vector<std::vector<figures::HistoryPoint>>() : runs_.front();
    QBrush hatch(faint, Qt::BDiagPattern);
    int from = area.left();
    // from tracks the right end reached so far and only moves rightwards. Gaps two pixels wide or
    // less are left unhatched.
    for (const auto& run : runs) {
        const int start = xOf(run.front().time);
        if (start > from + 1) {
            painter.fillRect(QRect(from, area.top(), start - from, area.height()), hatch);
        }
        from = std::max(from, xOf(run.back().time));
    }
    // The stretch after the last run is hatched too, so a figure with no runs is hatched across
    // the whole area.
    if (area.right() > from + 1) {
        painter.fillRect(QRect(from, area.top(), area.right() - from, area.height()), hatch);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t index = 0; index < runs_.size(); ++index) {
        painter.setPen(QPen(lineColor(index), 1.5));
        for (const auto& run : runs_[index]) {
            const auto yOf = [&](double value) {
                // Clamped to the scale: a value above top_ draws on the top edge, and a negative
                // one on the bottom edge.
                const double share = std::clamp(value / top_, 0.0, 1.0);
                return area.bottom() - share * area.height();
            };
            // A lone sample has no segment, so it is drawn as a dot of radius 1.
            if (run.size() == 1) {
                painter.drawEllipse(QPointF(xOf(run.front().time), yOf(run.front().value)), 1.0, 1.0);
                continue;
            }
            QPainterPath path;
            // The first point is also the loop's first lineTo, which adds a zero-length segment.
            path.moveTo(xOf(run.front().time), yOf(run.front().value));
            for (const auto& point : run) {
                path.lineTo(xOf(point.time), yOf(point.value));
            }
            painter.drawPath(path);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    QFont small = font();
    // Labels use three-quarters of the font size, never below 6 points.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.75));
    painter.setFont(small);
    painter.setPen(text);
    const QRect top(0, 0, width(), labelHeight);
    const QRect bottom(0, height() - labelHeight, width(), labelHeight);
    painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, valueText(top_));
    // A single figure gets no legend; its name reaches the description instead.
    if (shown_.size() > 1) {
        // The legend, right-aligned in the lines' colours.
        int right = top.right();
        // Names go last to first, placed leftwards from the right edge with 8 pixels between them.
        // Each name keeps its index, so it takes its line's colour.
        for (std::size_t index = shown_.size(); index-- > 0;) {
            const QString name = figureName(shown_[index]);
            const int nameWidth = painter.fontMetrics().horizontalAdvance(name);
            painter.setPen(lineColor(index));
            painter.drawText(QRect(right - nameWidth, 0, nameWidth, labelHeight), Qt::AlignVCenter, name);
            right -= nameWidth + 8;
        }
        painter.setPen(text);
    }
    painter.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter,
                     plinth::localizedText("menu_detail_history_start_label"));
    painter.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter, plinth::localizedText("menu_detail_history_now_label"));
    // all_of is true on an empty runs_, so a graph showing no figures also says it has no data.
    if (std::all_of(runs_.begin(), runs_.end(), [](const auto& figureRuns) { return figureRuns.empty(); })) {
        painter.drawText(area, Qt::AlignCenter, plinth::localizedText("menu_detail_history_no_data_label"));
    }
}

QString HistoryGraph::describe() const
{
    QStringList parts;
    for (std::size_t index = 0; index < shown_.size(); ++index) {
        const auto& runs = runs_[index];
        if (runs.empty()) {
            parts << figureName(shown_[index]) + QStringLiteral(": ") +
                         plinth::localizedText("menu_detail_history_no_data_label");
            continue;
        }
        double highest = 0.0;
        for (const auto& run : runs) {
            for (const auto& point : run) {
                highest = std::max(highest, point.value);
            }
        }
        // The uncovered share of the span, in whole minutes. With a 600-second span and 0.8
        // covered, that is 2.
        const int minutesWithout = static_cast<int>(
            std::lround((1.0 - figures::coveredShare(runs, now_)) * figures::FigureHistory::span / 60.0));
        QString part = plinth::localizedText("menu_detail_history_summary_label")
                           .arg(figureName(shown_[index]), valueText(runs.back().back().value), valueText(highest));
        // A gap that rounds to under a minute goes unmentioned.
        if (minutesWithout > 0) {
            part += QStringLiteral(", ") + plinth::localizedText("menu_detail_history_gap_label").arg(minutesWithout);
        }
        parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace vantrel::panel
