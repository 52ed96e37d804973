#include "panel/CardDetailPopup.h"

#include "oslinux/text/ByteCountFormatter.h"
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

constexpr int popupWidth = 260;
constexpr int gapToPanel = 8;

QString localized(const char* key)
{
    return QString::fromStdString(plinth::localizedString(key));
}

QString percentText(double percent)
{
    return QString::fromStdString(detailPercentText(percent));
}

QString bytesText(std::int64_t bytes)
{
    return QString::fromStdString(os::NSByteCountFormatter().stringFromByteCount(bytes));
}

QString rateText(double rate)
{
    return QString::fromStdString(detailRateText(rate));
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

} // namespace

QString cardDetailTitle(Card card)
{
    switch (card) {
    case Card::cpu:
        return localized("menu_detail_cpu_title");
    case Card::network:
        return localized("menu_detail_network_title");
    case Card::storage:
        return localized("menu_detail_storage_title");
    case Card::ram:
        return localized("menu_detail_ram_title");
    }
    return {};
}

QString cardDetailText(Card card, const CardDetails& details)
{
    QStringList rows;
    switch (card) {
    case Card::cpu:
        for (const auto& process : details.topCPU) {
            rows << percentText(process.percent) + QStringLiteral("  ") + QString::fromStdString(process.name);
        }
        if (rows.isEmpty()) {
            rows << localized("menu_detail_measuring_label");
        }
        break;
    case Card::network:
        for (const auto& rate : details.interfaces) {
            rows << QString::fromStdString(rate.name) + QStringLiteral("  ↓ ") + rateText(rate.downloadRate) +
                        QStringLiteral("  ↑ ") + rateText(rate.uploadRate);
        }
        if (rows.isEmpty()) {
            rows << localized("menu_detail_no_interface_label");
        }
        break;
    case Card::storage:
        for (const auto& drive : details.drives) {
            rows << QString::fromStdString(drive.name) + QStringLiteral("  ") +
                        (drive.freeBytes && drive.capacityBytes
                             ? localized("menu_detail_free_of_label")
                                   .arg(bytesText(*drive.freeBytes), bytesText(*drive.capacityBytes))
                             : QStringLiteral("–"));
        }
        break;
    case Card::ram:
        for (const auto& process : details.topMemory) {
            rows << bytesText(static_cast<std::int64_t>(process.bytes)) + QStringLiteral("  ") +
                        QString::fromStdString(process.name);
        }
        rows << localized("menu_detail_swap_label") + QStringLiteral("  ") +
                    (details.swapUsedBytes ? bytesText(static_cast<std::int64_t>(*details.swapUsedBytes))
                                           : QStringLiteral("–"));
        break;
    }
    return rows.join(QLatin1Char('\n'));
}

// The sampler and its latest figures, shared with the worker that reads; a
// reading still out when the next tick comes is not doubled.
struct CardDetailPopup::Reading {
    std::mutex mutex;
    CardDetailsSampler sampler;
    CardDetails details;
    bool outstanding = false;
};

CardDetailPopup::CardDetailPopup(QWidget& panel, const std::array<QWidget*, 4>& cards) : panel_(panel), cards_(cards)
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
    hide();
}

bool CardDetailPopup::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = std::find(cards_.begin(), cards_.end(), watched);
    if (found == cards_.end()) {
        return false;
    }
    const auto card = static_cast<Card>(found - cards_.begin());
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

void CardDetailPopup::show(Card card)
{
    if (!window_) {
        window_ = std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        window_->setObjectName(QStringLiteral("CardDetailPopup"));
        window_->setAccessibleName(localized("menu_detail_accessible_label"));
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
        layout->addWidget(text_);
    }
    if (shown_ == card) {
        return;
    }
    const bool wasShown = shown_.has_value();
    shown_ = card;
    title_->setText(cardDetailTitle(card));
    coreBars_->setVisible(card == Card::cpu);
    text_->setText(card == Card::cpu || card == Card::network ? localized("menu_detail_measuring_label") : QString());
    static_cast<CoreBars*>(coreBars_)->setLoads({});
    // A fresh sampler: an interval that began before this showing would mix in
    // a time nobody looked at.
    reading_ = std::make_shared<Reading>();
    read();
    if (!wasShown) {
        timer_ = dispatch::current().scheduledTimer(refreshInterval, true, [this](dispatch::Timer&) { read(); });
    }
    place();
    window_->show();
}

void CardDetailPopup::hide()
{
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    reading_.reset();
    shown_.reset();
    if (window_) {
        window_->hide();
    }
}

void CardDetailPopup::read()
{
    if (!shown_ || !reading_ || reading_->outstanding) {
        return;
    }
    reading_->outstanding = true;
    const Card card = *shown_;
    QPointer<QWidget> alive(window_.get());
    dispatch::current().asyncGlobal([this, alive, card, weak = std::weak_ptr<Reading>(reading_)] {
        const auto reading = weak.lock();
        if (!reading) {
            return;
        }
        CardDetails details;
        {
            const std::lock_guard lock(reading->mutex);
            reading->sampler.sample(card, reading->details);
            details = reading->details;
        }
        dispatch::current().asyncMain([this, alive, card, weak, details = std::move(details)] {
            const auto still = weak.lock();
            // A popup hidden, moved to another card or gone since takes nothing.
            if (!still || !alive || still != reading_ || shown_ != card) {
                return;
            }
            still->outstanding = false;
            display(card, details);
        });
    });
}

void CardDetailPopup::display(Card card, const CardDetails& details)
{
    if (card == Card::cpu) {
        static_cast<CoreBars*>(coreBars_)->setLoads(details.coreLoads);
    }
    const QString text = cardDetailText(card, details);
    if (text != text_->text()) {
        text_->setText(text);
        window_->adjustSize();
        place();
    }
}

void CardDetailPopup::place()
{
    // Beside the panel: to its right where the screen has room, else to its left.
    const QRect panel = panel_.window()->frameGeometry();
    QScreen* screen = panel_.window()->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(panel.topLeft(), QSize(4096, 4096));
    window_->adjustSize();
    const QSize size = window_->size();
    int x = panel.right() + 1 + gapToPanel;
    if (x + size.width() > area.right() + 1) {
        x = panel.left() - gapToPanel - size.width();
    }
    const int y = std::clamp(panel.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    window_->move(std::max(area.left(), x), y);
}

} // namespace vantrel::panel
