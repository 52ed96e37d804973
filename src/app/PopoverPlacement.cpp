#include "app/PopoverPlacement.h"

#include <algorithm>

namespace vantrel {
namespace {

// For example, an area of 0–1080 and a length of 1200 gives min(start, -120), which max then
// raises to 0.
int clampedStart(int start, int length, int areaStart, int areaLength)
{
    // A popover larger than the screen keeps its top-left corner on it.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

QRect popoverFrame(QSize size, QRect anchor, QRect screen)
{
    // An empty anchor (the pointer) is a point, so its top-left corner stands in for the centre.
    const QPoint centre = anchor.isValid() ? anchor.center() : anchor.topLeft();
    // QRect's `bottom()` is top + height − 1, so 1 is added to place the gap below the icon's last
    // row.
    const int bottom = anchor.isValid() ? anchor.bottom() + 1 : anchor.top();
    const bool iconAtBottom = centre.y() > screen.center().y();
    const int x = centre.x() - size.width() / 2;
    // For example, a screen of 0–1920 wide with a 400-wide popover and the icon centred at x 1900
    // gives x 1700, which is clamped to 1520.
    const int y = iconAtBottom ? anchor.top() - popoverGap - size.height() : bottom + popoverGap;
    return QRect(clampedStart(x, size.width(), screen.left(), screen.width()),
                 clampedStart(y, size.height(), screen.top(), screen.height()), size.width(), size.height());
}

} // namespace vantrel
