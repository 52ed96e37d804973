/*
 * Turns periodic readings into alerts that are each told once, and builds the desktop
 * notifications that show them. FigureAlerts keeps one Watch per kind, recording when its figure
 * went past its line and whether it was told; judge runs judgeOne over the four figures in a fixed
 * order. AlertWatch ties a reading function, a clock and a teller together, so each tick reads
 * first, then judges against the clock, then tells each alert. systemReadings keeps its battery
 * and storage figures between ticks and rereads them only on every batteryReadTicks-th and
 * storageReadTicks-th call.
 */
#include "app/agent/FigureAlerts.h"

#include <cmath>

namespace vantrel {
namespace {

// How far back inside its line a figure must come before its alert may speak
// again: a figure that wavers about the line would otherwise speak at every crossing.
struct Line {
    // The threshold from AlertThresholds that the figure is compared with.
    double limit;
    bool below; // past the line is at or below it (battery), else at or above
    // How far back inside the line the figure must be before told is cleared.
    double margin;
};

// E.g. a battery line of 20 is past at 20 or less and back above 25; a memory pressure line of 40
// is back below 20.
Line lineOf(AlertKind kind, const AlertThresholds& thresholds)
{
    switch (kind) {
    case AlertKind::batteryLow:
        return {thresholds.batteryPercent, true, 5.0};
    case AlertKind::processorHot:
        return {thresholds.processorCelsius, false, 10.0};
    case AlertKind::memoryPressure:
        return {thresholds.memoryPressurePercent, false, thresholds.memoryPressurePercent / 2.0};
    case AlertKind::storageFull:
        break;
    }
    // storageFull breaks out of the switch and ends here, as does any kind value the switch does
    // not name.
    return {thresholds.storageUsedPercent, false, 2.0};
}

} // namespace

std::optional<Alert> FigureAlerts::judgeOne(AlertKind kind, const std::optional<double>& value, double now)
{
    // Watches are indexed by the kind's value, so it must be below alertKindCount.
    auto& watch = watches_[static_cast<std::size_t>(kind)];
    if (!value) {
        // No figure (the charger went in, the sensor went away): the wait starts
        // afresh, and what was told stays told until the figure is seen back inside.
        watch.pastSince.reset();
        return std::nullopt;
    }
    const Line line = lineOf(kind, thresholds_);
    const bool past = line.below ? *value <= line.limit : *value >= line.limit;
    // Between the line and the margin lies a band where the figure is neither past nor back: with
    // a battery line of 20, a reading of 22 resets the wait but leaves told as it is, and only 26
    // clears it.
    const bool back = line.below ? *value > line.limit + line.margin : *value < line.limit - line.margin;
    if (!past) {
        watch.pastSince.reset();
        if (back) {
            watch.told = false;
        }
        return std::nullopt;
    }
    // Set only on the first past reading, so the wait counts from the crossing, not from the
    // latest reading.
    if (!watch.pastSince) {
        watch.pastSince = now;
    }
    // E.g. past first at now = 100: readings at 130 and 159 stay silent, and the first reading at
    // 160 or later tells.
    if (watch.told || now - *watch.pastSince < sustainSeconds) {
        return std::nullopt;
    }
    // Later past readings now return nothing until a back reading clears told.
    watch.told = true;
    return Alert{kind, *value};
}

std::vector<Alert> FigureAlerts::judge(const AlertReadings& readings, double now)
{
    std::vector<Alert> alerts;
    // The order of this table is the order of the returned alerts.
    const std::pair<AlertKind, const std::optional<double>*> figures[] = {
        {AlertKind::batteryLow, &readings.dischargingBatteryPercent},
        {AlertKind::processorHot, &readings.processorCelsius},
        {AlertKind::memoryPressure, &readings.memoryPressurePercent},
        {AlertKind::storageFull, &readings.storageUsedPercent},
    };
    for (const auto& [kind, value] : figures) {
        if (auto alert = judgeOne(kind, *value, now)) {
            alerts.push_back(*alert);
        }
    }
    return alerts;
}

} // namespace vantrel

#include "Services/LogService.h"
#include "Services/identity/AgentIdentifiers.h"
#include "metrics/BatteryStatus.h"
#include "metrics/figures/FiguresSampler.h"
#include "oslinux/kernel/Pressure.h"
#include "oslinux/text/ByteCountFormatter.h"
#include "oslinux/text/EnumNames.h"
#include "platform/PlinthUITools/PlinthLocalization.h"
#include "reporting/UsageEventNames.h"

#include <QString>

#include <cmath>
#include <memory>

namespace vantrel {

AlertWatch::AlertWatch(Read read, Tell tell, Clock clock, AlertThresholds thresholds)
    : read_(std::move(read)), tell_(std::move(tell)), clock_(std::move(clock)), alerts_(thresholds)
{
}

void AlertWatch::tick()
{
    // Each alert judged on this tick reaches tell_ once, in judge's order.
    for (const auto& alert : alerts_.judge(read_(), clock_())) {
        tell_(alert);
    }
}

AlertWatch::Read AlertWatch::systemReadings()
{
    // Held through a shared_ptr, so every copy of the returned function shares one tick count and
    // one set of cached figures.
    struct State {
        figures::FiguresSampler sampler;
        os::PressureFile memoryPressure{os::PressureResource::memory};
        int tick = 0;
        std::optional<double> battery;
        std::optional<double> storage;
    };
    return [state = std::make_shared<State>()] {
        // Tick 0 reads at once; between reads the cached battery figure is reused.
        if (state->tick % batteryReadTicks == 0) {
            const auto battery = metrics::readBatteryStatus();
            state->battery.reset();
            // Charging, full or on external power gives no figure, which resets the battery
            // watch's wait in judgeOne.
            if (battery && battery->state == metrics::BatteryState::discharging && !battery->externalPower) {
                state->battery = battery->chargePercent;
            }
        }
        if (state->tick % storageReadTicks == 0) {
            state->storage.reset();
            if (const auto volume = state->sampler.shownVolume();
                volume && volume->figuresRead && volume->capacity > 0) {
                // E.g. capacity 500 and available 50 give 100 × 450 / 500 = 90.
                state->storage = 100.0 * static_cast<double>(volume->capacity - volume->available) /
                                 static_cast<double>(volume->capacity);
            }
        }
        ++state->tick;
        AlertReadings readings;
        readings.dischargingBatteryPercent = state->battery;
        readings.storageUsedPercent = state->storage;
        readings.processorCelsius = state->sampler.cpuTemperature();
        // The 60-second average of the pressure file's "some" line; without that line the figure
        // stays empty.
        if (const auto pressure = state->memoryPressure.read(); pressure && pressure->some) {
            readings.memoryPressurePercent = pressure->some->avg60;
        }
        return readings;
    };
}

std::string_view alertName(AlertKind kind)
{
    static constexpr auto names = os::text::enumNames<AlertKind>({
        {AlertKind::batteryLow, "battery-low"},
        {AlertKind::processorHot, "cpu-temperature"},
        {AlertKind::memoryPressure, "memory-pressure"},
        {AlertKind::storageFull, "storage-full"},
    });
    static_assert(names.coversUpTo(AlertKind::storageFull));
    return names.name(kind);
}

os::DesktopNotification alertNotification(const Alert& alert)
{
    const auto text = [](const char* key) { return QString::fromStdString(plinth::localizedString(key)); };
    // Rounds to the nearest whole percent: 19.6 becomes 20%.
    const auto percent = [](double value) { return QString::number(std::lround(value)) + QStringLiteral("%"); };
    os::DesktopNotification notification;
    notification.applicationName = "VantrelMenu";
    notification.iconName = std::string(identifiers::menuAppBundleIdentifier);
    notification.desktopEntry = std::string(identifiers::menuAppBundleIdentifier);
    QString summary;
    QString body;
    switch (alert.kind) {
    case AlertKind::batteryLow:
        summary = text("menu_alert_battery_low_title");
        // Floored first, so a battery at 19.7 reads 19% rather than rounding up to 20%.
        body = text("menu_alert_battery_low_body").arg(percent(std::floor(alert.value)));
        break;
    case AlertKind::processorHot:
        summary = text("menu_alert_cpu_hot_title");
        body = text("menu_alert_cpu_hot_body").arg(QString::number(std::lround(alert.value)) + QStringLiteral("°C"));
        break;
    case AlertKind::memoryPressure:
        summary = text("menu_alert_memory_title");
        body = text("menu_alert_memory_body").arg(percent(alert.value));
        break;
    case AlertKind::storageFull:
        summary = text("menu_alert_storage_title");
        body = text("menu_alert_storage_body").arg(percent(alert.value));
        break;
    }
    notification.summary = summary.toStdString();
    notification.body = body.toStdString();
    return notification;
}

void showAlertNotification(os::DesktopNotifications& notifications, const Alert& alert,
                           panel::UsageEventReport reportUsageEvent)
{
    const std::string name(alertName(alert.kind));
    // The first callback reports the show event under the alert's name, or logs when no server
    // took it; the error callback does nothing.
    notifications.show(
        alertNotification(alert),
        [reportUsageEvent, name](bool shown) {
            if (shown) {
                reportUsageEvent(reporting::kFigureAlertShowEvent, name, "");
            } else {
                logInfo("No notification server took the " + name + " alert.");
            }
        },
        [](const std::string&) {});
}

} // namespace vantrel
