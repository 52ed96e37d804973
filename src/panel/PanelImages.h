#pragma once
// The panels' images, by name, from the agent's bundle (Resources/<name>.svg),
// drawn at the size they are shown so they stay sharp at any scale.

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <string_view>

class QAbstractButton;
class QLabel;

namespace vantrel::panel {

// The image drawn into size (device pixels follow devicePixelRatio), its aspect
// kept and never enlarged beyond what fits; a null pixmap when the bundle lacks it.
QPixmap panelImage(std::string_view name, QSize size, double devicePixelRatio);

// The image set on a label, scaled proportionally down into the label's size.
// Drawn once: setting the same image again, at the same size and scale, keeps
// the one shown (a new size, scale or name draws it anew).
void setImage(QLabel& imageView, std::string_view name);
// The image as a button's icon, at the button's icon size; drawn once, as above.
void setImage(QAbstractButton& button, std::string_view name);

} // namespace vantrel::panel
