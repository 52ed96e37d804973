#pragma once
// The detail popup beside the panel: hovering a card, or giving it keyboard
// focus, shows what stands behind its figure (see CardDetails.h). It reads only
// while shown, at the panel's 2-second cadence, on a worker (a drive on a dead
// server must not hold the panel), and hides with the panel.

#include "metrics/figures/CardDetails.h"

#include "metrics/LiveSampler.h"
#include "metrics/figures/FigureHistory.h"

#include "oslinux/dispatch/Dispatch.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace vantrel::panel {

class HistoryGraph;

// The popup's text for a card: a title line, then rows.
QString cardDetailTitle(figures::Card card);
QString cardDetailText(figures::Card card, const figures::CardDetails& details);
// "Battery  86%, discharging, 2:05 left, health 92%": the CPU card's battery row
// and the live icon's tooltip line.
QString batteryDetailText(const metrics::BatteryStatus& battery);
// "MX Master 3  80%" (or a level, "low"), with ", charging" while it charges: a
// peripheral's row in the CPU detail and the live icon's tooltip.
QString peripheralBatteryText(const metrics::PeripheralBattery& battery);

class CardDetailPopup : public QObject {
public:
    static constexpr double refreshInterval = metrics::LiveSampler::interval;

    // cards: the CPU, network, storage and RAM cards, in that order. They become
    // reachable with Tab and name themselves to assistive technology. With a
    // history, the CPU, network and RAM details draw their last ten minutes.
    // The details refresh at each tick of sampler (the agent's by default), which
    // also reads the processors' loads and the interfaces' rates for them.
    CardDetailPopup(QWidget& panel, const std::array<QWidget*, 4>& cards,
                    const figures::FigureHistory* history = nullptr, metrics::LiveSampler* sampler = nullptr);
    ~CardDetailPopup() override;

    void show(figures::Card card);
    void hide();
    std::optional<figures::Card> shownCard() const { return shown_; }
    // The popup's window (for tests); made at the first show.
    QWidget* window() const { return window_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Reading;
    void read(const metrics::LiveReading& reading);
    void display(figures::Card card, const figures::CardDetails& details);
    void place();
    void drawHistory(figures::Card card);

    QWidget& panel_;
    std::array<QWidget*, 4> cards_;
    std::unique_ptr<QWidget> window_;
    QLabel* title_ = nullptr;
    QWidget* coreBars_ = nullptr;
    const figures::FigureHistory* history_ = nullptr;
    HistoryGraph* historyGraph_ = nullptr;
    QLabel* text_ = nullptr;
    std::optional<figures::Card> shown_;
    metrics::LiveSampler& sampler_;
    metrics::LiveSampler::Subscription subscription_;
    metrics::LiveReading latest_;
    std::shared_ptr<Reading> reading_;
};

} // namespace vantrel::panel
