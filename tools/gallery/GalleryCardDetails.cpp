/*
 * Builds a sheet of the four card detail popups for the gallery, filled from fixed sample figures
 * so that each part of the texts and graphs has something to show. For each card,
 * makeCardDetailsSheet calls the panel's own cardDetailTitle, cardDetailText and HistoryGraph, so
 * the sheet shows what the panel draws for these figures. sampleDetails and sampleHistory are
 * built once per sheet and shared by all four popups.
 */
#include "GalleryCardDetails.h"

#include "panel/CardDetailPopup.h"
#include "panel/HistoryGraph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace gallery {
namespace {

using vantrel::figures::Card;
using vantrel::figures::HistoryFigure;

// Fills the figures the detail texts read, giving optional values both set and empty: a charge as
// a percent or only as a level, sensors with and without limits.
vantrel::figures::CardDetails sampleDetails()
{
    vantrel::figures::CardDetails details;
    details.coreLoads = {34.0, 12.0, 88.0, 5.0};
    details.topCPU = {{"firefox", 42.5}, {"cc1plus", 99.0}, {"Xorg", 3.2}};
    vantrel::metrics::BatteryStatus battery;
    battery.chargePercent = 72.4;
    battery.state = vantrel::metrics::BatteryState::discharging;
    battery.minutesToEmpty = 185;
    battery.healthPercent = 91.0;
    battery.batteryCount = 1;
    details.battery = battery;
    details.cpuPressure = vantrel::figures::PressureShare{4.2, 1.1};
    details.peripheralBatteries = {{"Logitech MX Master 3", 80, std::nullopt, false},
                                   {"Logitech K810", std::nullopt, vantrel::metrics::ChargeLevel::low, false}};
    details.sensors.processor = {
        {"Package id 0", 52.0, 100.0, 100.0}, {"Core 0", 49.0, {}, {}}, {"Core 1", 51.0, {}, {}}};
    details.sensors.graphics = {{"amdgpu edge", 48.0, {}, 100.0}};
    details.sensors.fans = {{"thinkpad fan1", 2745}};
    details.sensors.drives = {{"nvme0n1", 38.85}};
    details.topDisk = {{"rsync", 4194304.0, 0.0}, {"firefox", 0.0, 262144.0}};
    details.interfaces = {{"wlp2s0", 1887436.8, 98304.0}};
    details.drives = {{"System", "/", 212437000000, 500068036608}};
    details.disks = {{"nvme0n1", 5242880.0, 131072.0}};
    details.ioPressure = vantrel::figures::PressureShare{0.3, 0.0};
    details.topMemory = {{"firefox", 1610612736, true}, {"code", 805306368, true}};
    details.swapUsedBytes = 268435456;
    details.memoryPressure = vantrel::figures::PressureShare{0.0, 0.0};
    return details;
}

// Ten minutes with the panel closed for four of them in the middle.
std::vector<vantrel::figures::HistorySample> sampleHistory()
{
    std::vector<vantrel::figures::HistorySample> samples;
    // Steps of 2.0 stay exact in a double, so 600.0 is reached and included: of the 301 times, the
    // 119 from 152 to 388 are skipped, leaving 182 samples and a 240-second gap between 150 and
    // 390.
    for (double time = 0.0; time <= 600.0; time += 2.0) {
        if (time > 150.0 && time < 390.0) {
            continue;
        }
        auto sample = vantrel::figures::emptySample(time);
        // CPU load swings between 5 and 55 percent, while memory climbs in a straight line from
        // 9.0e9 bytes at 0 to 10.5e9 at 600.
        sample.cpuLoad = 30.0 + 25.0 * std::sin(time / 40.0);
        sample.downloadRate = 1.2e6 + 8e5 * std::sin(time / 25.0);
        sample.uploadRate = 1e5 + 6e4 * std::cos(time / 30.0);
        sample.usedMemoryBytes = 9.0e9 + 1.5e9 * time / 600.0;
        samples.push_back(sample);
    }
    return samples;
}

} // namespace

std::unique_ptr<QWidget> makeCardDetailsSheet(QWidget& parent)
{
    auto sheet = std::make_unique<QWidget>(&parent);
    auto* row = new QHBoxLayout(sheet.get());
    const auto details = sampleDetails();
    const auto history = sampleHistory();
    // One popup per card, side by side in one row; storage has no history figure and gets text
    // only.
    for (const Card card : {Card::cpu, Card::network, Card::storage, Card::ram}) {
        auto* popup = new QWidget(sheet.get());
        popup->setAutoFillBackground(true);
        // The fixed width makes every word-wrapped text wrap at the same 260 pixels.
        popup->setFixedWidth(260);
        auto* column = new QVBoxLayout(popup);
        auto* title = new QLabel(vantrel::panel::cardDetailTitle(card), popup);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        column->addWidget(title);
        if (card != Card::storage) {
            auto* graph = new vantrel::panel::HistoryGraph(popup);
            if (card == Card::cpu) {
                // The 600.0 matches the span that sampleHistory covers.
                graph->setHistory(history, {HistoryFigure::cpuLoad}, vantrel::panel::HistoryScale::percent, 600.0);
            } else if (card == Card::network) {
                graph->setHistory(history, {HistoryFigure::downloadRate, HistoryFigure::uploadRate},
                                  vantrel::panel::HistoryScale::rate, 600.0);
            } else {
                graph->setHistory(history, {HistoryFigure::usedMemory}, vantrel::panel::HistoryScale::bytes, 600.0);
            }
            column->addWidget(graph);
        }
        auto* text = new QLabel(vantrel::panel::cardDetailText(card, details), popup);
        text->setWordWrap(true);
        column->addWidget(text);
        column->addStretch();
        // Aligned to the top so that a shorter popup, such as storage without a graph, is not
        // stretched to the row's height.
        row->addWidget(popup, 0, Qt::AlignTop);
    }
    // Sizes the sheet to its layout before the caller shows it.
    sheet->adjustSize();
    return sheet;
}

} // namespace gallery
