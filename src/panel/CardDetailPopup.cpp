/*
 * Shows a frameless tool-tip window beside the panel with details for one of four cards, opened
 * when the pointer or keyboard focus reaches that card. The event filter on each card calls show
 * and hide. show builds the window once, resets its contents, makes a fresh Reading and subscribes
 * to the live sampler for that card's needs. Each live reading arrives in read: the network card
 * is displayed at once, while the others are sampled on a background queue under the Reading's
 * mutex and posted back to the main queue. There display fills in the bars, the history graph and
 * the text, then places the window again. The popup alone keeps the Reading alive between tasks,
 * so hiding it or moving to another card makes pending results discard themselves.
 */
#include "panel/CardDetailPopup.h"

#include "oslinux/text/ByteCountFormatter.h"
#include "panel/HistoryGraph.h"
#include "platform/PlinthUITools/PlinthLocalization.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <mutex>

namespace vantrel::panel {
namespace {

// The popup's fixed width and its distance from the panel's edge, in pixels.
constexpr int popupWidth = 260;
constexpr int gapToPanel = 8;
// More cores than this share one temperature row.
constexpr std::ptrdiff_t maxCoreRows = 4;

QString localized(const char* key)
{
    return QString::fromStdString(plinth::localizedString(key));
}

QString percentText(double percent)
{
    return QString::fromStdString(figures::percentText(percent));
}

QString bytesText(std::int64_t bytes)
{
    return QString::fromStdString(os::NSByteCountFormatter().stringFromByteCount(bytes));
}

QString rateText(double rate)
{
    return QString::fromStdString(figures::rateText(rate));
}

// One thin bar per processor, its height the processor's load.
class CoreBars final : public QWidget {
public:
    using QWidget::QWidget;
    void setLoads(std::vector<double> loads)
    {
        loads_ = std::move(loads);
        setAccessibleDescription(describe());
        update();
    }

protected:
    // Each processor gets an equal slot of the width, with its bar two pixels narrower but never
    // under 2: a width of 240 with 8 loads gives slots of 30 and bars of 28. A load of 50 at
    // height 36 fills 18 pixels. Loads are clamped to 0–100, and a non-finite load fills nothing.
    void paintEvent(QPaintEvent*) override
    {
        if (loads_.empty()) {
            return;
        }
        QPainter painter(this);
        const int count = static_cast<int>(loads_.size());
        const double slot = static_cast<double>(width()) / count;
        const int barWidth = std::max(2, static_cast<int>(slot) - 2);
        for (int index = 0; index < count; ++index) {
            const int x = static_cast<int>(index * slot);
            painter.fillRect(QRect(x, 0, barWidth, height()), palette().color(QPalette::Midlight));
            const double load = loads_[static_cast<std::size_t>(index)];
            const int filled = std::isfinite(load)
                                   ? static_cast<int>(std::lround(std::clamp(load, 0.0, 100.0) * height() / 100.0))
                                   : 0;
            painter.fillRect(QRect(x, height() - filled, barWidth, filled), palette().color(QPalette::Highlight));
        }
    }

private:
    // Numbers the processors from 0, in the order of the loads.
    QString describe() const
    {
        QStringList parts;
        for (std::size_t index = 0; index < loads_.size(); ++index) {
            parts << QStringLiteral("CPU %1 %2").arg(index).arg(percentText(loads_[index]));
        }
        return parts.join(QStringLiteral(", "));
    }

    std::vector<double> loads_;
};

QString hoursAndMinutes(std::int64_t minutes)
{
    // 125 minutes gives "2:05"; the minutes are padded to two digits.
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString batteryStateText(metrics::BatteryState state)
{
    switch (state) {
    case metrics::BatteryState::charging:
        return localized("menu_detail_battery_charging_label");
    case metrics::BatteryState::discharging:
        return localized("menu_detail_battery_discharging_label");
    case metrics::BatteryState::full:
        return localized("menu_detail_battery_full_label");
    case metrics::BatteryState::notCharging:
        return localized("menu_detail_battery_not_charging_label");
    // unknown breaks out to the shared return below, which also serves a value outside the listed
    // enumerators.
    case metrics::BatteryState::unknown:
        break;
    }
    return localized("menu_detail_battery_unknown_label");
}

QString pressureRow(const char* resourceKey, const figures::PressureShare& pressure)
{
    // The label takes three arguments: the resource's name, then the shares for the last 10 and
    // the last 60 seconds.
    return localized("menu_detail_pressure_label")
        .arg(localized(resourceKey), QString::fromStdString(figures::pressurePercentText(pressure.last10Seconds)),
             QString::fromStdString(figures::pressurePercentText(pressure.last60Seconds)));
}

QString temperatureText(double celsius)
{
    return QString::fromStdString(figures::temperatureDetailText(celsius));
}

QString chargeLevelText(metrics::ChargeLevel level)
{
    switch (level) {
    case metrics::ChargeLevel::full:
        return localized("menu_detail_level_full_label");
    case metrics::ChargeLevel::high:
        return localized("menu_detail_level_high_label");
    case metrics::ChargeLevel::normal:
        return localized("menu_detail_level_normal_label");
    case metrics::ChargeLevel::low:
        return localized("menu_detail_level_low_label");
    case metrics::ChargeLevel::critical:
        return localized("menu_detail_level_critical_label");
    case metrics::ChargeLevel::unknown:
        break;
    }
    return localized("menu_detail_level_unknown_label");
}

// The processor's temperatures, then the graphics card's and the rest, then the fans.
void appendSensorRows(QStringList& rows, const metrics::SensorReadings& sensors)
{
    const bool anyTemperature = !sensors.processor.empty() || !sensors.graphics.empty() || !sensors.other.empty();
    // With neither temperatures nor fans, a single row says so and nothing else is added.
    if (!anyTemperature && sensors.fans.empty()) {
        rows << localized("menu_detail_temperatures_label") + QStringLiteral("  ") +
                    localized("menu_detail_no_sensor_label");
        return;
    }
    if (anyTemperature) {
        rows << localized("menu_detail_temperatures_label");
        // A processor with many cores gets one row for them all, its coolest and
        // hottest, so the popup stays on the screen (the JSON keeps every core).
        const auto isCore = [](const metrics::TemperatureReading& reading) {
            return reading.label.starts_with("Core ");
        };
        // Only processor readings labelled "Core " are counted; more than maxCoreRows of them fold
        // every such row into one.
        const auto cores = std::count_if(sensors.processor.begin(), sensors.processor.end(), isCore);
        bool coresShown = false;
        for (const auto* group : {&sensors.processor, &sensors.graphics, &sensors.other}) {
            for (const auto& reading : *group) {
                // For example, eight cores from 41 to 68 degrees: the first core met writes one
                // row with 8, 41 and 68, every later core row is skipped, and other processor
                // readings keep their own rows. A graphics or other reading labelled "Core " is
                // skipped as well in this case, although the range comes from the processor group
                // only.
                if (cores > maxCoreRows && isCore(reading)) {
                    if (!coresShown) {
                        // Seeding with the current reading is enough, as it is itself one of the
                        // processor's cores.
                        double coolest = reading.celsius;
                        double hottest = reading.celsius;
                        for (const auto& core : sensors.processor) {
                            if (isCore(core)) {
                                coolest = std::min(coolest, core.celsius);
                                hottest = std::max(hottest, core.celsius);
                            }
                        }
                        rows << QStringLiteral("  ") + localized("menu_detail_cores_range_label")
                                                           .arg(cores)
                                                           .arg(temperatureText(coolest), temperatureText(hottest));
                        coresShown = true;
                    }
                    continue;
                }
                rows << QStringLiteral("  ") + QString::fromStdString(reading.label) + QStringLiteral("  ") +
                            temperatureText(reading.celsius);
            }
        }
    }
    if (!sensors.fans.empty()) {
        rows << localized("menu_detail_fans_label");
        for (const auto& fan : sensors.fans) {
            rows << QStringLiteral("  ") + QString::fromStdString(fan.label) + QStringLiteral("  ") +
                        localized("menu_detail_fan_speed_label").arg(fan.rpm);
        }
    }
}

} // namespace

QString peripheralBatteryText(const metrics::PeripheralBattery& battery)
{
    QString text = QString::fromStdString(battery.name) + QStringLiteral("  ") +
                   (battery.percent ? percentText(*battery.percent)
                                    : chargeLevelText(battery.level.value_or(metrics::ChargeLevel::unknown)));
    if (battery.charging) {
        text += QStringLiteral(", ") + localized("menu_detail_battery_charging_label");
    }
    return text;
}

QString batteryDetailText(const metrics::BatteryStatus& battery)
{
    QStringList parts;
    parts << localized(battery.uninterruptiblePowerSupply ? "menu_detail_ups_label" : "menu_detail_battery_label") +
                 QStringLiteral("  ") + percentText(std::floor(battery.chargePercent));
    parts << batteryStateText(battery.state);
    if (battery.minutesToEmpty) {
        parts << localized("menu_detail_battery_to_empty_label").arg(hoursAndMinutes(*battery.minutesToEmpty));
    }
    if (battery.minutesToFull) {
        parts << localized("menu_detail_battery_to_full_label").arg(hoursAndMinutes(*battery.minutesToFull));
    }
    if (battery.healthPercent) {
        parts << localized("menu_detail_battery_health_label").arg(percentText(std::round(*battery.healthPercent)));
    }
    return parts.join(QStringLiteral(", "));
}

QString cardDetailTitle(figures::Card card)
{
    switch (card) {
    case figures::Card::cpu:
        return localized("menu_detail_cpu_title");
    case figures::Card::network:
        return localized("menu_detail_network_title");
    case figures::Card::storage:
        return localized("menu_detail_storage_title");
    case figures::Card::ram:
        return localized("menu_detail_ram_title");
    }
    // Reached only for a value outside the four cards, and gives an empty title.
    return {};
}

QString cardDetailText(figures::Card card, const figures::CardDetails& details)
{
    QStringList rows;
    switch (card) {
    case figures::Card::cpu:
        for (const auto& process : details.topCPU) {
            rows << percentText(process.percent) + QStringLiteral("  ") + QString::fromStdString(process.name);
        }
        // The measuring row stands in for processes only; it is checked before the pressure,
        // battery and sensor rows are added.
        if (rows.isEmpty()) {
            rows << localized("menu_detail_measuring_label");
        }
        if (details.cpuPressure) {
            rows << pressureRow("menu_detail_pressure_cpu_label", *details.cpuPressure);
        }
        if (details.battery) {
            rows << batteryDetailText(*details.battery);
        }
        if (!details.peripheralBatteries.empty()) {
            rows << localized("menu_detail_peripherals_label");
            for (const auto& battery : details.peripheralBatteries) {
                rows << QStringLiteral("  ") + peripheralBatteryText(battery);
            }
        }
        appendSensorRows(rows, details.sensors);
        break;
    case figures::Card::network:
        for (const auto& rate : details.interfaces) {
            rows << QString::fromStdString(rate.name) + QStringLiteral("  ↓ ") + rateText(rate.downloadRate) +
                        QStringLiteral("  ↑ ") + rateText(rate.uploadRate);
        }
        if (rows.isEmpty()) {
            rows << localized("menu_detail_no_interface_label");
        }
        break;
    case figures::Card::storage:
        for (const auto& drive : details.drives) {
            // Free space needs both figures, and a drive missing either gets a dash. The storage
            // card adds no placeholder row, so its text can be empty.
            rows << QString::fromStdString(drive.name) + QStringLiteral("  ") +
                        (drive.freeBytes && drive.capacityBytes
                             ? localized("menu_detail_free_of_label")
                                   .arg(bytesText(*drive.freeBytes), bytesText(*drive.capacityBytes))
                             : QStringLiteral("–"));
        }
        for (const auto& disk : details.disks) {
            rows << localized("menu_detail_disk_activity_label")
                        .arg(QString::fromStdString(disk.name), rateText(disk.readRate), rateText(disk.writeRate));
        }
        for (const auto& drive : details.sensors.drives) {
            rows << localized("menu_detail_drive_temperature_label")
                        .arg(QString::fromStdString(drive.disk), temperatureText(drive.celsius));
        }
        if (!details.topDisk.empty()) {
            rows << localized("menu_detail_disk_processes_label");
            for (const auto& process : details.topDisk) {
                rows << QStringLiteral("  ") + localized("menu_detail_disk_activity_label")
                                                   .arg(QString::fromStdString(process.name),
                                                        rateText(process.readRate), rateText(process.writeRate));
            }
        }
        if (details.ioPressure) {
            rows << pressureRow("menu_detail_pressure_io_label", *details.ioPressure);
        }
        break;
    case figures::Card::ram:
        for (const auto& process : details.topMemory) {
            // Process sizes go through the signed decimal formatter, so they show in units of 1000
            // bytes.
            rows << bytesText(static_cast<std::int64_t>(process.bytes)) + QStringLiteral("  ") +
                        QString::fromStdString(process.name);
        }
        // The swap row is always present, with a dash when the figure is unknown.
        rows << localized("menu_detail_swap_label") + QStringLiteral("  ") +
                    (details.swapUsedBytes ? bytesText(static_cast<std::int64_t>(*details.swapUsedBytes))
                                           : QStringLiteral("–"));
        if (details.memoryPressure) {
            rows << pressureRow("menu_detail_pressure_memory_label", *details.memoryPressure);
        }
        break;
    }
    return rows.join(QLatin1Char('\n'));
}

// The sampler and its latest figures, shared with the worker that reads; a
// reading still out when the next tick comes is not doubled.
struct CardDetailPopup::Reading {
    // Held while a background task samples into details and copies them out.
    std::mutex mutex;
    figures::CardDetailsSampler sampler;
    // Kept between samples and copied out under the mutex, so each result posted to the main queue
    // is its own copy.
    figures::CardDetails details;
    // Set by read when a task is queued, and cleared only by that task's result on the main queue;
    // while it is set, later readings start no task.
    bool outstanding = false;
};

// eventFilter takes an index into cards_ as a figures::Card value, so the cards and names[] follow
// that order. A null card gets no filter and never shows a popup. Hover and tab focus are switched
// on so that Enter and FocusIn reach the filter.
CardDetailPopup::CardDetailPopup(QWidget& panel, const std::array<QWidget*, 4>& cards,
                                 const figures::FigureHistory* history, metrics::LiveSampler* sampler)
    : panel_(panel), cards_(cards), history_(history), sampler_(sampler ? *sampler : metrics::LiveSampler::shared())
{
    const QString names[] = {QStringLiteral("CPU"), QStringLiteral("Network"), QStringLiteral("Storage"),
                             QStringLiteral("RAM")};
    for (std::size_t index = 0; index < cards_.size(); ++index) {
        if (cards_[index] == nullptr) {
            continue;
        }
        cards_[index]->installEventFilter(this);
        cards_[index]->setAttribute(Qt::WA_Hover);
        cards_[index]->setFocusPolicy(Qt::TabFocus);
        if (cards_[index]->accessibleName().isEmpty()) {
            cards_[index]->setAccessibleName(names[index]);
        }
    }
}

CardDetailPopup::~CardDetailPopup()
{
    // Drops the subscription and the Reading before the window is destroyed with the popup, so
    // results still queued return without updating anything.
    hide();
}

bool CardDetailPopup::eventFilter(QObject* watched, QEvent* event)
{
    // The filter acts only on the four cards' events and always returns false, so each card still
    // handles its own events.
    const auto found = std::find(cards_.begin(), cards_.end(), watched);
    if (found == cards_.end()) {
        return false;
    }
    const auto card = static_cast<figures::Card>(found - cards_.begin());
    switch (event->type()) {
    case QEvent::Enter:
        show(card);
        break;
    case QEvent::FocusIn: {
        // Only the keyboard's own moves show details: the focus a panel gives its
        // first card when its window is activated at opening shows nothing.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
            show(card);
        }
        break;
    }
    case QEvent::Leave:
    case QEvent::FocusOut:
        // Leaving one card for another shows the other; the pointer off every
        // card, with none focused, hides the popup.
        if (shown_ == card && !(*found)->hasFocus() && !(*found)->underMouse()) {
            hide();
        }
        break;
    default:
        break;
    }
    return false;
}

void CardDetailPopup::show(figures::Card card)
{
    // The window and its children are built on the first show and reused afterwards; the children
    // are owned by the window as their parent.
    if (!window_) {
        window_ = std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        window_->setObjectName(QStringLiteral("CardDetailPopup"));
        window_->setAccessibleName(localized("menu_detail_accessible_label"));
        // Shown without activation, so the panel keeps its focus.
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        window_->setFixedWidth(popupWidth);
        auto* layout = new QVBoxLayout(window_.get());
        title_ = new QLabel(window_.get());
        QFont bold = title_->font();
        bold.setBold(true);
        title_->setFont(bold);
        coreBars_ = new CoreBars(window_.get());
        coreBars_->setFixedHeight(36);
        coreBars_->setAccessibleName(localized("menu_detail_processor_loads_label"));
        text_ = new QLabel(window_.get());
        text_->setTextInteractionFlags(Qt::NoTextInteraction);
        layout->addWidget(title_);
        layout->addWidget(coreBars_);
        historyGraph_ = new HistoryGraph(window_.get());
        historyGraph_->setVisible(false);
        layout->addWidget(historyGraph_);
        layout->addWidget(text_);
    }
    // Entering the card already shown keeps its sampler and subscription running.
    if (shown_ == card) {
        return;
    }
    shown_ = card;
    title_->setText(cardDetailTitle(card));
    coreBars_->setVisible(card == figures::Card::cpu);
    text_->setText(card == figures::Card::cpu || card == figures::Card::network
                       ? localized("menu_detail_measuring_label")
                       : QString());
    // Clears bars left from an earlier CPU showing until the first reading arrives.
    static_cast<CoreBars*>(coreBars_)->setLoads({});
    drawHistory(card);
    // A fresh sampler: an interval that began before this showing would mix in
    // a time nobody looked at.
    reading_ = std::make_shared<Reading>();
    // reading_ is replaced before subscribing, so results from the previous Reading fail the still
    // != reading_ check.
    subscription_ = sampler_.subscribe(
        figures::readingNeeds(card), [this](const metrics::LiveReading& reading) { read(reading); }, true);
    // Placed before it is shown, so the window first appears beside the panel.
    place();
    window_->show();
}

void CardDetailPopup::hide()
{
    // With reading_ and shown_ cleared, read returns at once and pending results discard
    // themselves.
    subscription_.reset();
    reading_.reset();
    shown_.reset();
    if (window_) {
        window_->hide();
    }
}

void CardDetailPopup::read(const metrics::LiveReading& shared)
{
    if (!shown_ || !reading_) {
        return;
    }
    const figures::Card card = *shown_;
    // The agent's reading holds the processors' loads and all the network card shows.
    latest_ = shared;
    if (card == figures::Card::network) {
        figures::CardDetails details;
        figures::takeReading(latest_, details);
        display(card, details);
        return;
    }
    // A reading that arrives while a task is running starts none; the next reading after that
    // task's result lands does.
    if (reading_->outstanding) {
        return;
    }
    reading_->outstanding = true;
    // The window belongs to the popup, so a null QPointer means the popup is gone; it is tested
    // before any member is touched.
    QPointer<QWidget> alive(window_.get());
    dispatch::current().asyncGlobal([this, alive, card, weak = std::weak_ptr<Reading>(reading_)] {
        // A Reading dropped before the task runs skips the sample altogether.
        const auto reading = weak.lock();
        if (!reading) {
            return;
        }
        figures::CardDetails details;
        {
            const std::lock_guard lock(reading->mutex);
            reading->sampler.sample(card, reading->details);
            details = reading->details;
        }
        dispatch::current().asyncMain([this, alive, card, weak, details = std::move(details)]() mutable {
            const auto still = weak.lock();
            // A popup hidden, moved to another card or gone since takes nothing.
            if (!still || !alive || still != reading_ || shown_ != card) {
                return;
            }
            // outstanding is cleared only for the current Reading; a discarded Reading is no
            // longer reading_, so read never queues work for it again.
            still->outstanding = false;
            figures::takeReading(latest_, details);
            display(card, details);
        });
    });
}

void CardDetailPopup::display(figures::Card card, const figures::CardDetails& details)
{
    if (card == figures::Card::cpu) {
        static_cast<CoreBars*>(coreBars_)->setLoads(details.coreLoads);
    }
    drawHistory(card);
    const QString text = cardDetailText(card, details);
    // Comparing the text means an unchanged reading causes no resize or move.
    if (text != text_->text()) {
        text_->setText(text);
        window_->adjustSize();
        place();
    }
}

void CardDetailPopup::drawHistory(figures::Card card)
{
    using figures::HistoryFigure;
    // Storage has no history graph, and without a history no card has one.
    if (history_ == nullptr || card == figures::Card::storage) {
        historyGraph_->setVisible(false);
        return;
    }
    // One now serves both the samples and the graph's time axis.
    const double now = history_->now();
    switch (card) {
    case figures::Card::cpu:
        historyGraph_->setHistory(history_->samples(now), {HistoryFigure::cpuLoad}, HistoryScale::percent, now);
        break;
    case figures::Card::network:
        historyGraph_->setHistory(history_->samples(now), {HistoryFigure::downloadRate, HistoryFigure::uploadRate},
                                  HistoryScale::rate, now);
        break;
    case figures::Card::ram:
        historyGraph_->setHistory(history_->samples(now), {HistoryFigure::usedMemory}, HistoryScale::bytes, now);
        break;
    case figures::Card::storage:
        break;
    }
    historyGraph_->setVisible(true);
}

void CardDetailPopup::place()
{
    // Beside the panel: to its right where the screen has room, else to its left.
    const QRect panel = panel_.window()->frameGeometry();
    QScreen* screen = panel_.window()->screen();
    // Without a screen, the usable area is taken as a 4096-pixel square from the panel's top-left
    // corner.
    const QRect area = screen ? screen->availableGeometry() : QRect(panel.topLeft(), QSize(4096, 4096));
    window_->adjustSize();
    const QSize size = window_->size();
    int x = panel.right() + 1 + gapToPanel;
    // For example, a panel whose right edge is 999 gives x = 1008, and a 260-wide popup then ends
    // at 1268. That fits if the area's right edge is at least 1267; otherwise the popup moves to
    // end 8 pixels before the panel's left edge.
    if (x + size.width() > area.right() + 1) {
        x = panel.left() - gapToPanel - size.width();
    }
    // The popup is top-aligned with the panel but kept inside the area: with an area from 0 to
    // 1079 and a height of 300, y is at most 780. A popup taller than the area gets y at the top,
    // as the max keeps the clamp's bounds in order.
    const int y = std::clamp(panel.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    // A left placement past the area's edge is pulled back to that edge.
    window_->move(std::max(area.left(), x), y);
}

} // namespace vantrel::panel
