/*
 * Applies looks from the adapter's UI configuration to Qt widgets. setFrame and applyText each
 * write their part of a style sheet into a widget property, the look and the text colour, and
 * restyle joins both into one sheet scoped to the widget by a unique id, so either can be applied
 * again without losing the other. The corner mask and radius are kept as properties too:
 * setMaskedCorners rewrites only the radius part of the look, and the shadow view reads the radius
 * back. addShadow uses a sibling shadow for a child widget and a graphics effect for a window.
 */
#include "platform/PlinthUITools/PlinthStyling.h"

#include "platform/PlinthUITools/PlinthShadowView.h"
#include "platform/PlinthUITools/PlinthUIAdapter.h"

#include <QAbstractButton>
#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace plinth {
namespace {

// Each styled widget carries the parts of its style sheet that the frame and
// the text style gave it, so that applying one keeps the other.
constexpr auto kLookProperty = "plinthLook";
constexpr auto kTextProperty = "plinthText";
constexpr auto kIdProperty = "plinthId";
constexpr auto kCornersProperty = "plinthMaskedCorners";
// The same property name the shadow view reads to round its shape.
constexpr auto kRadiusProperty = "plinthCornerRadius";

QColor toQColor(const Rgba& color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

QString cssColor(const Rgba& color)
{
    // Alpha goes from 0-255 to 0-1 with three decimals: 128 gives rgba(r, g, b, 0.502).
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red)
        .arg(color.green)
        .arg(color.blue)
        .arg(QString::number(color.alpha / 255.0, 'f', 3));
}

QString pixels(double value)
{
    // Rounded to whole pixels: 12.5 gives "13px".
    return QString::number(std::lround(value)) + QStringLiteral("px");
}

// A style sheet written without a selector would reach every child too; the
// widget's own id keeps it to the widget.
void restyle(QWidget& widget)
{
    // Atomic and never reset, so ids are unique across the process.
    static std::atomic<unsigned long long> nextId{1};
    QVariant id = widget.property(kIdProperty);
    if (!id.isValid()) {
        id = QString::number(nextId.fetch_add(1));
        widget.setProperty(kIdProperty, id);
    }
    const QString body = widget.property(kLookProperty).toString() + widget.property(kTextProperty).toString();
    // For id 7 and a red text colour: *[plinthId="7"] { color: rgba(255, 0, 0, 1.000); }. Any
    // other style sheet on the widget is replaced; an empty body clears it.
    widget.setStyleSheet(body.isEmpty() ? QString()
                                        : QStringLiteral("*[%1=\"%2\"] { %3 }").arg(kIdProperty, id.toString(), body));
}

QString cornerRadii(const QWidget& view, double radius)
{
    const QVariant mask = view.property(kCornersProperty);
    const unsigned corners = mask.isValid() ? mask.toUInt() : kAllCorners;
    // With all corners one border-radius suffices; otherwise each corner gets its own, zero for
    // those outside the mask. Mask 12 with radius 10 rounds only the bottom-left and bottom-right
    // corners.
    if (corners == kAllCorners) {
        return QStringLiteral("border-radius: %1;").arg(pixels(radius));
    }
    const auto corner = [&](unsigned bit, const char* name) {
        return QStringLiteral("border-%1-radius: %2;").arg(QLatin1String(name), pixels((corners & bit) ? radius : 0.0));
    };
    return corner(kMinXMinYCorner, "top-left") + corner(kMaxXMinYCorner, "top-right") +
           corner(kMinXMaxYCorner, "bottom-left") + corner(kMaxXMaxYCorner, "bottom-right");
}

const KeyStyle* styleFor(const UIConfiguration& configuration, std::string_view key)
{
    return configuration.style(key);
}

QFont::Weight qtWeight(FontWeight weight)
{
    switch (weight) {
    case FontWeight::light:
        return QFont::Light;
    case FontWeight::regular:
        return QFont::Normal;
    case FontWeight::medium:
        return QFont::Medium;
    case FontWeight::semibold:
        return QFont::DemiBold;
    case FontWeight::bold:
        return QFont::Bold;
    }
    // Reached only for a value outside the enum's named ones.
    return QFont::Normal;
}

// Natural follows the interface's direction, not the text's: a figure such as
// "23%" in an Arabic panel sits on the right like the Arabic titles above it.
Qt::Alignment qtAlignment(TextAlignment alignment, Qt::LayoutDirection direction)
{
    switch (alignment) {
    case TextAlignment::natural:
        // AlignAbsolute stops Qt from mirroring left and right in a right-to-left layout, so the
        // side chosen here is the one shown.
        return (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    case TextAlignment::left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::center:
        return Qt::AlignHCenter;
    case TextAlignment::right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    }
    return Qt::AlignLeft;
}

// Font and colour, shared by labels and button titles.
void applyText(QWidget& widget, const KeyStyle& style)
{
    // A key giving only a colour leaves the font untouched.
    if (style.fontFamily || style.fontSize || style.fontWeight) {
        QFont font = widget.font();
        if (style.fontFamily) {
            font.setFamilies({QString::fromStdString(*style.fontFamily)});
        }
        if (style.fontSize) {
            // At least one pixel: a size of 0.4 rounds to 0 and becomes 1.
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(*style.fontSize))));
        }
        if (style.fontWeight) {
            font.setWeight(qtWeight(*style.fontWeight));
        }
        widget.setFont(font);
    }
    if (style.textColor) {
        widget.setProperty(kTextProperty, QStringLiteral("color: %1;").arg(cssColor(*style.textColor)));
        restyle(widget);
    }
}

} // namespace

void setFrame(QWidget& view, std::string_view configKey)
{
    const auto configuration = PlinthUIAdapter::defaultAdapter().configuration();
    const auto* style = styleFor(*configuration, configKey);
    if (style == nullptr) {
        return;
    }
    if (style->width) {
        view.setFixedWidth(static_cast<int>(std::lround(*style->width)));
    }
    if (style->height) {
        view.setFixedHeight(static_cast<int>(std::lround(*style->height)));
    }
    // Only the coordinates the key gives change; a missing one keeps the widget's current value.
    if (style->x || style->y) {
        view.move(style->x ? static_cast<int>(std::lround(*style->x)) : view.x(),
                  style->y ? static_cast<int>(std::lround(*style->y)) : view.y());
    }
    if (style->hasLook()) {
        // Rebuilt from scratch: a look part the new key does not give is dropped, while a key with
        // no look at all leaves the old look as it was.
        QString look;
        if (style->backgroundColor) {
            look += QStringLiteral("background-color: %1;").arg(cssColor(*style->backgroundColor));
            // A plain QWidget paints a style sheet background only with this attribute.
            view.setAttribute(Qt::WA_StyledBackground, true);
        }
        if (style->cornerRadius) {
            look += cornerRadii(view, *style->cornerRadius);
            view.setProperty(kRadiusProperty, *style->cornerRadius);
        } else {
            // Cleared so setMaskedCorners and the shadow stop using a radius the new key no longer
            // gives.
            view.setProperty(kRadiusProperty, QVariant());
        }
        if (style->borderWidth || style->borderColor) {
            // A border with no colour is transparent; one with no width is 1 pixel.
            const Rgba border = style->borderColor.value_or(Rgba{0, 0, 0, 0});
            look +=
                QStringLiteral("border: %1 solid %2;").arg(pixels(style->borderWidth.value_or(1.0)), cssColor(border));
        }
        view.setProperty(kLookProperty, look);
        restyle(view);
    }
}

void setMaskedCorners(QWidget& view, unsigned corners)
{
    view.setProperty(kCornersProperty, corners & kAllCorners);
    const QVariant radius = view.property(kRadiusProperty);
    if (!radius.isValid()) {
        return; // the next setFrame with a corner radius honours the mask
    }
    QString look = view.property(kLookProperty).toString();
    // Matches both "border-radius: ...;" and the per-corner "border-top-left-radius: ...;" forms,
    // so the old radii are replaced, not appended to.
    static const QRegularExpression radii(QStringLiteral("border(-[a-z]+-[a-z]+)?-radius: [^;]*;"));
    look.remove(radii);
    view.setProperty(kLookProperty, look + cornerRadii(view, radius.toDouble()));
    restyle(view);
}

void setTextStyle(QLabel& label, std::string_view configKey, bool usingSingleLine, LineBreakMode lineBreakMode)
{
    const auto configuration = PlinthUIAdapter::defaultAdapter().configuration();
    const auto* style = styleFor(*configuration, configKey);
    if (style == nullptr) {
        return;
    }
    applyText(label, *style);
    if (style->alignment) {
        // Uses the label's direction at this call; a later change of direction needs the style
        // applied again.
        label.setAlignment(qtAlignment(*style->alignment, label.layoutDirection()) | Qt::AlignVCenter);
    }
    // Reached only when the key exists; otherwise the label's wrapping is left as it was.
    label.setWordWrap(!usingSingleLine && lineBreakMode == LineBreakMode::byWordWrapping);
}

void setStyledText(QLabel& label, const QString& text, std::string_view configKey)
{
    label.setText(text);
    setTextStyle(label, configKey, false, LineBreakMode::byWordWrapping);
}

void updateStyledText(QLabel& label, const QString& text, std::string_view configKey)
{
    if (label.text() != text) {
        setStyledText(label, text, configKey);
    }
}

void setTitleStyle(QAbstractButton& button, std::string_view configKey)
{
    const auto configuration = PlinthUIAdapter::defaultAdapter().configuration();
    const auto* style = styleFor(*configuration, configKey);
    if (style == nullptr) {
        return;
    }
    applyText(button, *style);
}

QColor uiColor(std::string_view colorKey, double alpha)
{
    const auto configuration = PlinthUIAdapter::defaultAdapter().configuration();
    const auto* color = configuration->color(colorKey);
    QColor result = color ? toQColor(*color) : kMissingColor;
    // The key's own alpha is dropped: alpha 1.7 gives 1, NaN gives fully opaque.
    result.setAlphaF(std::isfinite(alpha) ? static_cast<float>(std::clamp(alpha, 0.0, 1.0)) : 1.0F);
    return result;
}

std::optional<QColor> progressColor(std::string_view configKey)
{
    const auto configuration = PlinthUIAdapter::defaultAdapter().configuration();
    const auto* style = styleFor(*configuration, configKey);
    if (style == nullptr || !style->progressColor) {
        return std::nullopt;
    }
    return toQColor(*style->progressColor);
}

void addShadow(QWidget& view, const QColor& color, double blurRadius, QSizeF offset)
{
    if (view.parentWidget() != nullptr) {
        // Painted behind the view by a sibling; it replaces the shadow the view had.
        PlinthShadowView::attach(view, color, blurRadius, QPointF(offset.width(), -offset.height()));
        return;
    }
    // A window has no parent to paint behind it: a graphics effect draws its
    // shadow. The widget owns its effect and deletes the one it had.
    auto* shadow = new QGraphicsDropShadowEffect(&view);
    shadow->setColor(color);
    shadow->setBlurRadius(std::isfinite(blurRadius) ? std::max(0.0, blurRadius) : 0.0);
    shadow->setOffset(offset.width(), -offset.height());
    view.setGraphicsEffect(shadow);
}

} // namespace plinth
