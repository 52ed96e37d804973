/*
 * Lays out the classic panel by hand from kit styling. setFrame sizes each widget from a
 * configuration key, and place then positions it by its leading edge, mirrored in a right-to-left
 * parent. The constructor puts the title at the top and the two cards side by side below it.
 * Inside each card it builds upward from the bottom: clean button, divider line, info text, with
 * the gauge or junk total in a 104-pixel band at the top. At the end, an enter event switches the
 * memory button to its hover style.
 */
#include "GalleryPanels.h"

#include "platform/PlinthUITools/PlinthLocalization.h"
#include "platform/PlinthUITools/PlinthStyleKeys.h"
#include "platform/PlinthUITools/PlinthStyling.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPalette>

#include <algorithm>
#include <tuple>

namespace gallery {
namespace {

QString localized(const char* key, const std::string& language)
{
    return QString::fromStdString(plinth::localizedString(key, language));
}

// Places a child by its leading edge: mirrored in a right-to-left parent.
void place(QWidget& child, int x, int y, int width, int height)
{
    const QWidget* parent = child.parentWidget();
    // Example: in a 340-wide right-to-left parent, x 14 and width 100 give left 226, so the gap
    // stays on the leading side.
    const int left = parent && parent->isRightToLeft() ? parent->width() - x - width : x;
    child.setGeometry(left, y, width, height);
}

void placeAt(QWidget& child, int x, int y)
{
    place(child, x, y, child.width(), child.height());
}

// A styled label stacked at y, as tall as its text needs; returns the next free y.
int stack(QLabel& label, const char* configKey, const QString& text, int x, int y, int width)
{
    label.setText(text);
    plinth::setTextStyle(label, configKey, false, plinth::LineBreakMode::byWordWrapping);
    // QWidget::heightForWidth returns -1 when a widget has no height-for-width, so the size hint's
    // height acts as the floor.
    const int height = std::max(label.heightForWidth(width), label.sizeHint().height());
    place(label, x, y, width, height);
    return y + height;
}

// The panels' small icon buttons stand in for the panel images.
void iconButton(QPushButton& button, const QString& glyph, int x, int y, int side)
{
    button.setText(glyph);
    const QColor tint = plinth::uiColor("Color-8", 1.0);
    const QColor soft = plinth::uiColor("Color-18", 1.0);
    // A radius of half the side makes the button round: for side 34 that is a 17px radius, with a
    // 19px glyph.
    button.setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                                        " border-radius: %3px; font-size: %4px; }")
                             .arg(soft.name(QColor::HexArgb), tint.name(QColor::HexArgb))
                             .arg(side / 2)
                             .arg(side / 2 + 2));
    place(button, x, y, side, side);
}

void hoverStyle(plinth::HoverButton& button, const char* inside, const char* outside)
{
    // The lambda keeps the two raw key pointers, so they must outlive the button; every caller
    // here passes string literals.
    button.setHoverCallback([inside, outside](plinth::HoverButton& sender, bool entered) {
        plinth::setFrame(sender, entered ? inside : outside);
        plinth::setTitleStyle(sender, entered ? inside : outside);
    });
}

} // namespace

ClassicPanel::ClassicPanel(const std::string& language, int memoryPercent, QWidget* parent) : QWidget(parent)
{
    plinth::setFrame(*this, "VTLPopupMenuView");
    constexpr int kPad = 14;
    // Relies on the setFrame above having sized the panel: the title spans the width less 14
    // pixels of padding on each side, and starts 2 pixels further in.
    const int titleBottom =
        stack(titleLabel, "VTLPopupMenuTitleLabel", QStringLiteral("Vantrel"), kPad + 2, 12, width() - 2 * kPad);

    QWidget* cards[] = {&memoryUsageView, &junkFilesView};
    for (int index = 0; index < 2; ++index) {
        QWidget& card = *cards[index];
        plinth::setFrame(card, "VTLPopupMenuCardView");
        plinth::addShadow(card, QColor(0, 0, 0, 102), 1.0, QSizeF(0, -1));
        // The second card starts 12 pixels after the first, and both sit 10 pixels below the
        // title.
        placeAt(card, kPad + index * (card.width() + 12), titleBottom + 10);
    }
    // Positions inside both cards use the memory card's size.
    const int cardWidth = memoryUsageView.width();
    const int cardHeight = memoryUsageView.height();

    place(memoryUsageProgressView, (cardWidth - 104) / 2, 14, 104, 104);
    circleProgressView = std::make_unique<plinth::PlinthCircleProcessView>(
        memoryUsageProgressView.rect().adjusted(2, 2, -2, -2), 10, plinth::uiColor(plinth::keys::memoryGaugeColor, 1.0),
        "PlinthCircleProcessView", &memoryUsageProgressView);
    circleProgressView->lower();
    circleProgressView->setProgress(memoryPercent);
    memoryUsageLabel.setText(QString::number(memoryPercent) + "%");
    plinth::setTextStyle(memoryUsageLabel, "VTLPopupMenuCardTitleLabel", false, plinth::LineBreakMode::byWordWrapping);
    // The label is a later sibling of the gauge's host inside the card, so it draws over the gauge
    // while covering the same rectangle.
    memoryUsageLabel.setGeometry(memoryUsageProgressView.geometry());

    for (auto [info, infoKey, line, button] :
         {std::tuple{&memoryUsageInfoLabel, "menu_memory_usage_label", &leftLine, &memoryUsageCleanButton},
          std::tuple{&junkFilesInfoLabel, "menu_junk_files_label", &rightLine, &junkFilesCleanButton}}) {
        button->setText(localized("menu_clean_label", language));
        plinth::setFrame(*button, "VTLPopupMenuCardStartButtonOff");
        plinth::setTitleStyle(*button, "VTLPopupMenuCardStartButtonOff");
        hoverStyle(*button, "VTLPopupMenuCardStartButtonOn", "VTLPopupMenuCardStartButtonOff");
        // Example: with card height 200 and button height 30, the button sits at y 158, the line
        // at 146 and the info label ends at 136.
        placeAt(*button, (cardWidth - button->width()) / 2, cardHeight - 12 - button->height());
        plinth::setFrame(*line, "LineView");
        placeAt(*line, (cardWidth - line->width()) / 2, cardHeight - 24 - button->height());
        info->setText(localized(infoKey, language));
        plinth::setTextStyle(*info, "VTLPopupMenuCardInfoLabel", false, plinth::LineBreakMode::byWordWrapping);
        const int infoHeight = info->heightForWidth(cardWidth - 20);
        // The info label's bottom is tied to the line's y, which place leaves unmirrored.
        place(*info, 10, line->y() - 10 - infoHeight, cardWidth - 20, infoHeight);
    }
    junkFilesLabel.setText(QStringLiteral("1.24 GB"));
    plinth::setTextStyle(junkFilesLabel, "VTLPopupMenuCardTitleLabel", false, plinth::LineBreakMode::byWordWrapping);
    place(junkFilesLabel, 10, 14, cardWidth - 20, 104);

    launcherButton.setText(localized("menu_open_app_label", language));
    plinth::setFrame(launcherButton, "VTLPopupMenuLaunchButtonOff");
    plinth::setTitleStyle(launcherButton, "VTLPopupMenuLaunchButtonOff");
    hoverStyle(launcherButton, "VTLPopupMenuLaunchButtonOn", "VTLPopupMenuLaunchButtonOff");
    placeAt(launcherButton, kPad, height() - kPad - launcherButton.height());
    // The settings button sits 14 pixels in from the trailing bottom corner and mirrors along with
    // the launcher in right-to-left.
    iconButton(preferenceButton, QStringLiteral("⚙"), width() - kPad - 34, height() - kPad - 34, 34);
    preferenceButton.setToolTip(localized("tips_pop_preference_label", language));

    // Show the pointer over the memory card's button, so both button states are seen.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(&memoryUsageCleanButton, &enter);
}

} // namespace gallery
