#pragma once
// Where the popover goes: centred right under the status icon, or right above
// it when the icon sits in the lower half of its screen (a panel at the
// bottom), and wholly on that screen. Hosts that report no icon geometry get
// the popover at the pointer's position of the press instead.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vantrel {

// The gap between the icon (or pointer) and the popover's edge.
inline constexpr int popoverGap = 4;

// anchor is the icon's geometry on the screen, or an empty rectangle at the
// pointer; screen is the available area of the screen that holds the anchor.
QRect popoverFrame(QSize size, QRect anchor, QRect screen);

} // namespace vantrel
