#pragma once
// Styling widgets by configuration key, from the file the adapter holds.
// A key the file does not define leaves the widget as it was; a colour key it
// does not define gives kMissingColor at the asked alpha.

#include <QColor>
#include <QSizeF>
#include <QString>

#include <optional>

#include <string_view>

class QAbstractButton;
class QLabel;
class QWidget;

namespace plinth {

inline const QColor kMissingColor{0, 0, 0};

enum class LineBreakMode { byWordWrapping, byClipping };

// The key's frame: its width and height become the widget's fixed size (so a
// layout keeps them), its X and Y move it; its background, border and corner
// radius give it its look. Only what the key gives changes.
void setFrame(QWidget& view, std::string_view configKey);

// The corners of a view, as bits of a mask; y grows downwards, so the two
// maximum-y corners (minXMaxY | maxXMaxY, 12) are the bottom ones.
inline constexpr unsigned kMinXMinYCorner = 1;
inline constexpr unsigned kMaxXMinYCorner = 2;
inline constexpr unsigned kMinXMaxYCorner = 4;
inline constexpr unsigned kMaxXMaxYCorner = 8;
inline constexpr unsigned kAllCorners = 15;

// Which corners the corner radius of the view's frame rounds (all by default);
// kept on the view, so every later setFrame honours it.
void setMaskedCorners(QWidget& view, unsigned corners);

// The key's font, text colour and alignment for a label; usingSingleLine false
// with byWordWrapping wraps the text. Apply again after every change of the text.
void setTextStyle(QLabel& label, std::string_view configKey, bool usingSingleLine, LineBreakMode lineBreakMode);

// A label's text, then the key's text style (not single-line, word wrapping),
// which the kit asks for again after every change of the text.
void setStyledText(QLabel& label, const QString& text, std::string_view configKey);

// The same, done only when the text differs from the one shown: a figure that
// stands still between refreshes costs next to nothing.
void updateStyledText(QLabel& label, const QString& text, std::string_view configKey);

// The key's font and text colour for a button's title.
void setTitleStyle(QAbstractButton& button, std::string_view configKey);

// The colour of a colour key ("Color-1", ...) with alpha (0 to 1) in place of its own.
QColor uiColor(std::string_view colorKey, double alpha);

// The gauge's ring colour of a key; none when the key gives none.
std::optional<QColor> progressColor(std::string_view configKey);

// A drop shadow under the view. The offset is in the desktop's terms of the
// panels' design: a negative height puts the shadow below the view.
void addShadow(QWidget& view, const QColor& color, double blurRadius, QSizeF offset);

} // namespace plinth
