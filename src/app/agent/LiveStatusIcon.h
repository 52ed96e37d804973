#pragma once
// The live tray figure: the status item's icon becomes two thin bars, CPU load
// and used memory, redrawn at each of the agent's readings (every 2.0 s), with "MenuLogo" kept at the left where
// the tray gives the icon a wider slot; the tooltip says the figures in words.
// The icon is uploaded again only when a bar changes by a pixel.

#include "metrics/BatteryStatus.h"
#include "metrics/PeripheralBatteries.h"
#include "metrics/LiveSampler.h"

#include <QIcon>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

class StatusItem;

struct LiveFigures {
    double cpuLoad = 0.0;                          // percent busy over the last interval; NaN unknown
    double memoryUsedGigabytes = 0.0;              // NaN unknown
    double memoryTotalGigabytes = 0.0;             // what the used share is taken of; NaN unknown
    double memoryTotalLabelGigabytes = 0.0;        // the installed memory, as the panel's total label names it
    std::optional<metrics::BatteryStatus> battery; // absent on a machine without one
    std::vector<metrics::PeripheralBattery> peripheralBatteries;
};

// Where the bars go in an icon of size (square, or twice as wide with the logo
// in its left square). A fill rises from the track's bottom: share 0 is empty,
// 1 full, an unknown share empty.
struct LiveIconLayout {
    QRect logo; // empty when the icon is square
    QRect cpuTrack;
    QRect memoryTrack;
    QRect cpuFill;
    QRect memoryFill;
};

// Shares are 0...1; outside values are clamped, NaN counts as empty.
LiveIconLayout liveIconLayout(QSize size, bool wide, double cpuShare, double memoryShare);

// CPU load (percent) and memory in use as shares of 0...1.
double cpuShare(const LiveFigures& figures);
double memoryShare(const LiveFigures& figures);

// The icon: track outlines in the panel's foreground, fills in colours that
// hold their contrast against a light and a dark panel.
QImage liveIconImage(const LiveIconLayout& layout, QSize size, bool darkPanel, const QIcon& logo);

// "CPU 12%" and "RAM 7.52 GB (16GB)" on lines of their own, under the name; the
// battery's line below them where there is one.
QString liveIconToolTip(const LiveFigures& figures);

class LiveStatusIcon {
public:
    // The icon's figures from one of the sampler's readings.
    using Figures = std::function<LiveFigures(const metrics::LiveReading&)>;

    static constexpr double redrawInterval = metrics::LiveSampler::interval;
    static constexpr int iconSide = 32;

    // Takes over the item's icon and tooltip until stopped or destroyed, then
    // gives back the ones it found.
    LiveStatusIcon(StatusItem& statusItem, bool darkPanel, metrics::LiveSampler& sampler, Figures figures);
    ~LiveStatusIcon();
    LiveStatusIcon(const LiveStatusIcon&) = delete;
    LiveStatusIcon& operator=(const LiveStatusIcon&) = delete;

    // Subscribes for CPU load and memory; the first bars come with the next tick
    // (a reading taken to start the sampler only sets the base of its load).
    void start();
    void stop();

    // The figures of the product: the reading's CPU load and memory; the power
    // supplies every batteryReadTicks-th tick (a charge moves slowly).
    static constexpr int batteryReadTicks = 5;
    static Figures systemFigures();

    // Called after each tick's reading, on the same wakeup (the alerts judge then).
    void setTickListener(std::function<void()> listener) { tickListener_ = std::move(listener); }

    // How many times the icon was uploaded (the cost that matters on a tray).
    int iconUploads() const { return iconUploads_; }

private:
    void redraw(const metrics::LiveReading& reading);

    StatusItem& statusItem_;
    bool darkPanel_;
    bool wide_ = false;
    metrics::LiveSampler& sampler_;
    Figures figures_;
    QIcon originalIcon_;
    QString originalToolTip_;
    QIcon logo_;
    metrics::LiveSampler::Subscription subscription_;
    std::function<void()> tickListener_;
    QRect lastCpuFill_;
    QRect lastMemoryFill_;
    QString lastToolTip_;
    int iconUploads_ = 0;
};

} // namespace vantrel
