/*
 * Replaces the tray icon with two bars, CPU load and used memory, redrawn from each reading of the
 * live sampler, and builds the tooltip. start subscribes to the sampler; redraw turns the figures
 * into a layout and then an image, and uploads the icon only when a fill's pixels change. stop
 * drops the subscription and puts back the icon and tooltip captured at construction.
 * systemFigures supplies the figures, rereading power supplies on every batteryReadTicks-th
 * reading.
 */
#include "app/agent/LiveStatusIcon.h"

#include "app/agent/StatusItemImage.h"
#include "metrics/figures/FigureTexts.h"
#include "metrics/figures/DashboardFigures.h"
#include "panel/CardDetailPopup.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include "app/agent/StatusItem.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

double clampedShare(double share)
{
    // A NaN share, such as memoryShare with no total, draws an empty bar; loads above 100% fill
    // the bar.
    return std::isnan(share) ? 0.0 : std::clamp(share, 0.0, 1.0);
}

// A fill inside the track's one-pixel outline, rising from its bottom.
QRect fillOf(const QRect& track, double share)
{
    const QRect inside = track.adjusted(1, 1, -1, -1);
    // E.g. a track 20 high leaves 18 inside; a share of 0.5 fills 9 rows, from inside.bottom() − 8
    // to inside.bottom().
    const int height = static_cast<int>(std::lround(clampedShare(share) * inside.height()));
    return QRect(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
}

struct BarColors {
    QColor outline;
    QColor cpu;
    QColor memory;
};

// Light tints on a dark panel, deep tones on a light one: each keeps a contrast
// of at least 3:1 (what meaningful graphics need) against the panels desktops
// ship, from white and light grey to black and dark slate.
BarColors barColors(bool darkPanel)
{
    if (darkPanel) {
        return {QColor(255, 255, 255, 190), QColor(0x7c, 0xc4, 0xff), QColor(0x86, 0xe8, 0xae)};
    }
    return {QColor(0, 0, 0, 170), QColor(0x0b, 0x57, 0xb0), QColor(0x13, 0x6b, 0x3a)};
}

} // namespace

LiveIconLayout liveIconLayout(QSize size, bool wide, double cpuShareValue, double memoryShareValue)
{
    LiveIconLayout layout;
    const int side = size.height();
    int left = 0;
    if (wide) {
        layout.logo = QRect(0, 0, side, side);
        left = side;
    }
    // Two bars of about a quarter of the side each, a gap between, centred.
    const int barWidth = std::max(3, static_cast<int>(std::lround(side * 0.28)));
    const int gap = std::max(1, side / 8);
    const int margin = std::max(1, side / 16);
    const int x = left + (side - (2 * barWidth + gap)) / 2;
    layout.cpuTrack = QRect(x, margin, barWidth, side - 2 * margin);
    layout.memoryTrack = QRect(x + barWidth + gap, margin, barWidth, side - 2 * margin);
    layout.cpuFill = fillOf(layout.cpuTrack, cpuShareValue);
    layout.memoryFill = fillOf(layout.memoryTrack, memoryShareValue);
    return layout;
}

double cpuShare(const LiveFigures& figures)
{
    // cpuLoad is a percentage; fillOf clamps anything past 0 to 1.
    return figures.cpuLoad / 100.0;
}

double memoryShare(const LiveFigures& figures)
{
    // Written as !(x > 0) so that NaN totals fall in this case too.
    if (!(figures.memoryTotalGigabytes > 0.0)) {
        return std::nan("");
    }
    return figures.memoryUsedGigabytes / figures.memoryTotalGigabytes;
}

QImage liveIconImage(const LiveIconLayout& layout, QSize size, bool darkPanel, const QIcon& logo)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (!layout.logo.isEmpty() && !logo.isNull()) {
        logo.paint(&painter, layout.logo);
    }
    const BarColors colors = barColors(darkPanel);
    // Outlines first, then the fills, which lie inside the one-pixel outline and never cover it.
    for (const QRect& track : {layout.cpuTrack, layout.memoryTrack}) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.outline);
        // The outline as four edges: crisp at every scale, no half-pixel pen.
        painter.drawRect(QRect(track.left(), track.top(), track.width(), 1));
        painter.drawRect(QRect(track.left(), track.bottom(), track.width(), 1));
        painter.drawRect(QRect(track.left(), track.top(), 1, track.height()));
        painter.drawRect(QRect(track.right(), track.top(), 1, track.height()));
    }
    painter.fillRect(layout.cpuFill, colors.cpu);
    painter.fillRect(layout.memoryFill, colors.memory);
    return image;
}

QString liveIconToolTip(const LiveFigures& figures)
{
    const std::string text = "VantrelMenu\nCPU " + figures::cpuLoadText(figures.cpuLoad) + "\nRAM " +
                             figures::usedMemoryText(figures.memoryUsedGigabytes) + " " +
                             figures::memoryTotalText(figures.memoryTotalLabelGigabytes);
    QString toolTip = QString::fromStdString(text);
    if (figures.battery) {
        toolTip += QLatin1Char('\n') + panel::batteryDetailText(*figures.battery);
    }
    for (const auto& battery : figures.peripheralBatteries) {
        toolTip += QLatin1Char('\n') + panel::peripheralBatteryText(battery);
    }
    return toolTip;
}

LiveStatusIcon::LiveStatusIcon(StatusItem& statusItem, bool darkPanel, metrics::LiveSampler& sampler, Figures figures)
    : statusItem_(statusItem), darkPanel_(darkPanel), sampler_(sampler), figures_(std::move(figures)),
      originalIcon_(statusItem.icon()), originalToolTip_(statusItem.toolTip()), logo_(menuLogo(darkPanel))
{
}

LiveStatusIcon::~LiveStatusIcon()
{
    stop();
}

void LiveStatusIcon::start()
{
    if (subscription_) {
        return;
    }
    // A tray that gives the icon a slot wider than tall keeps the logo beside the bars.
    const QRect slot = statusItem_.geometry();
    // E.g. a 44 × 22 slot gives 88 ≥ 66, wide; a 30 × 22 slot gives 60 < 66, square.
    wide_ = slot.height() > 0 && slot.width() * 2 >= slot.height() * 3;
    subscription_ = sampler_.subscribe(metrics::Need::cpuLoad | metrics::Need::memory,
                                       [this](const metrics::LiveReading& reading) { redraw(reading); });
}

void LiveStatusIcon::stop()
{
    if (!subscription_) {
        return;
    }
    subscription_.reset();
    statusItem_.setIcon(originalIcon_);
    statusItem_.setToolTip(originalToolTip_);
    // Clearing the last fills makes the first reading after a later start upload an icon again
    // instead of matching the stale fills and leaving the original icon up.
    lastCpuFill_ = QRect();
    lastMemoryFill_ = QRect();
    lastToolTip_.clear();
}

void LiveStatusIcon::redraw(const metrics::LiveReading& reading)
{
    const LiveFigures figures = figures_(reading);
    const QSize size(wide_ ? 2 * iconSide : iconSide, iconSide);
    const LiveIconLayout layout = liveIconLayout(size, wide_, cpuShare(figures), memoryShare(figures));
    // The first redraw always uploads; later, a load change too small to move a fill by a pixel
    // uploads nothing.
    if (iconUploads_ == 0 || layout.cpuFill != lastCpuFill_ || layout.memoryFill != lastMemoryFill_) {
        statusItem_.setIcon(QIcon(QPixmap::fromImage(liveIconImage(layout, size, darkPanel_, logo_))));
        lastCpuFill_ = layout.cpuFill;
        lastMemoryFill_ = layout.memoryFill;
        ++iconUploads_;
    }
    const QString toolTip = liveIconToolTip(figures);
    if (toolTip != lastToolTip_) {
        statusItem_.setToolTip(toolTip);
        lastToolTip_ = toolTip;
    }
    // Runs after the icon and tooltip are updated, on each reading.
    if (tickListener_) {
        tickListener_();
    }
}

LiveStatusIcon::Figures LiveStatusIcon::systemFigures()
{
    // A function object is copied; the copies share nothing that a reading changes.
    return [tick = 0, battery = std::optional<metrics::BatteryStatus>(),
            peripherals = std::vector<metrics::PeripheralBattery>(),
            totalLabel = std::optional<double>()](const metrics::LiveReading& reading) mutable {
        // The first reading reads the supplies; between reads, the cached battery and peripherals
        // are reused.
        if (tick++ % batteryReadTicks == 0) {
            const auto supplies = os::readPowerSupplies();
            battery = metrics::batteryStatus(supplies);
            peripherals = metrics::peripheralBatteries(supplies);
        }
        // The installed memory changes only when memory is hot-plugged; an unreadable one is asked again.
        if (!totalLabel || !std::isfinite(*totalLabel)) {
            totalLabel = figures::memoryTotalGigabytes();
        }
        LiveFigures figures;
        figures.battery = battery;
        figures.peripheralBatteries = peripherals;
        figures.cpuLoad = reading.cpuLoad;
        const auto& memory = reading.memory;
        figures.memoryUsedGigabytes = memory.used;
        // The bar's denominator, the sum of these memory fields; the tooltip's total uses the
        // installed-memory label instead.
        figures.memoryTotalGigabytes = memory.free + memory.active + memory.inactive + memory.wired + memory.compressed;
        figures.memoryTotalLabelGigabytes = *totalLabel;
        return figures;
    };
}

} // namespace vantrel
