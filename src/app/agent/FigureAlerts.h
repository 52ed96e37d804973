#pragma once
// Alerts that speak once: a figure that stays past its line for a while (the
// battery low, the processor hot, memory under pressure, the home folder's drive
// nearly full) is told once; it is told again only after the figure has come
// back well inside its line. They judge the readings the agent already takes
// (the live icon's or the history's ticks) and schedule nothing of their own.

#include "app/agent/AlertThresholds.h"

#include <array>
#include <optional>
#include <vector>

namespace vantrel {

struct Alert {
    AlertKind kind;
    double value; // the figure at the moment it is told
};

class FigureAlerts {
public:
    // How long a figure stays past its line before it is told.
    static constexpr double sustainSeconds = 60.0;

    explicit FigureAlerts(AlertThresholds thresholds = {}) : thresholds_(thresholds) {}

    // New lines apply from the next reading; an alert already told stays told
    // until its figure comes back inside the new line.
    void setThresholds(const AlertThresholds& thresholds) { thresholds_ = thresholds; }
    const AlertThresholds& thresholds() const { return thresholds_; }

    // The alerts to tell now, given the readings at time now (seconds, steady).
    std::vector<Alert> judge(const AlertReadings& readings, double now);

private:
    struct Watch {
        std::optional<double> pastSince; // when the figure went past its line
        bool told = false;
    };
    std::optional<Alert> judgeOne(AlertKind kind, const std::optional<double>& value, double now);

    AlertThresholds thresholds_;
    std::array<Watch, alertKindCount> watches_{};
};

} // namespace vantrel

#include "oslinux/desktop/DesktopNotifications.h"
#include "panel/OpenCommandURL.h"

#include <functional>

namespace vantrel {

// The alerts with their readings: each tick of whatever already wakes the
// agent reads the figures and judges them; no timer of its own.
class AlertWatch {
public:
    using Read = std::function<AlertReadings()>;
    using Tell = std::function<void(const Alert&)>;
    using Clock = std::function<double()>;

    AlertWatch(Read read, Tell tell, Clock clock, AlertThresholds thresholds);

    void tick();
    void setThresholds(const AlertThresholds& thresholds) { alerts_.setThresholds(thresholds); }

    // The readings of the product, on the ticking thread: the CPU package sensor
    // and the memory pressure every tick (one small file each), the power supplies
    // every 5th tick, the home folder's drive every 30th (a charge and a drive
    // fill slowly).
    static constexpr int batteryReadTicks = 5;
    static constexpr int storageReadTicks = 30;
    static Read systemReadings();

private:
    Read read_;
    Tell tell_;
    Clock clock_;
    FigureAlerts alerts_;
};

// The notification of one alert, in the interface language.
os::DesktopNotification alertNotification(const Alert& alert);
// Shows it and reports "FigureAlert:Show" (eventInfo: the alert's name) when a
// notification server took it.
void showAlertNotification(os::DesktopNotifications& notifications, const Alert& alert,
                           panel::UsageEventReport reportUsageEvent);
// "battery-low", "cpu-temperature", "memory-pressure", "storage-full".
std::string_view alertName(AlertKind kind);

} // namespace vantrel
