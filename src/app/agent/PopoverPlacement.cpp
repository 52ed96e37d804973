/*
 * Computes the popover's frame from whatever the tray host reveals. popoverFrame places it against
 * an icon rectangle or a point, and hostPressAnchor turns a press the host reports into such a
 * rectangle. popoverCornerFrame instead uses a corner picked by resolvedCorner from the user's
 * choice, the reserved screen area and desktopPanelAtBottom's guess. Both frames pass through
 * clampedStart so that they stay on the screen. The position names convert the user's setting text
 * to and from the enum.
 */
#include "app/agent/PopoverPlacement.h"

#include "oslinux/text/EnumNames.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vantrel {
namespace {

// For example, a 400-wide popover asked at x 1900 on an area from 0 that is 1920 wide starts at
// 1520, and a 2000-wide one starts at 0.
int clampedStart(int start, int length, int areaStart, int areaLength)
{
    // A popover larger than the screen keeps its top-left corner on it.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

constexpr auto positionNames = os::text::enumNames<PopoverPosition>({
    {PopoverPosition::automatic, "auto"},
    {PopoverPosition::topLeft, "top-left"},
    {PopoverPosition::topRight, "top-right"},
    {PopoverPosition::bottomLeft, "bottom-left"},
    {PopoverPosition::bottomRight, "bottom-right"},
});
static_assert(positionNames.coversUpTo(PopoverPosition::bottomRight));

} // namespace

QRect popoverFrame(QSize size, QRect anchor, QRect screen)
{
    // An empty anchor (a pointer position) is invalid as a QRect, so its top-left serves as both
    // the centre and the bottom edge; for a valid anchor, bottom() + 1 is the first row below it.
    const QPoint centre = anchor.isValid() ? anchor.center() : anchor.topLeft();
    const int bottom = anchor.isValid() ? anchor.bottom() + 1 : anchor.top();
    // For example, on a screen of 1080 rows the centre row is 539; an icon centred at y 1060 puts
    // a 500-high popover at anchor.top() - 4 - 500.
    const bool iconAtBottom = centre.y() > screen.center().y();
    const int x = centre.x() - size.width() / 2;
    const int y = iconAtBottom ? anchor.top() - popoverGap - size.height() : bottom + popoverGap;
    return QRect(clampedStart(x, size.width(), screen.left(), screen.width()),
                 clampedStart(y, size.height(), screen.top(), screen.height()), size.width(), size.height());
}

std::string_view popoverPositionName(PopoverPosition position)
{
    return positionNames.name(position);
}

std::optional<PopoverPosition> popoverPositionNamed(std::string_view name)
{
    return positionNames.named(name);
}

bool desktopPanelAtBottom(std::string_view currentDesktop)
{
    // Each ':'-separated entry is compared whole: "ubuntu:GNOME" checks "ubuntu" and then "GNOME"
    // and gives false, while "X-Cinnamon" matches.
    constexpr std::array<std::string_view, 4> bottomPanelDesktops{"KDE", "X-Cinnamon", "Cinnamon", "LXQt"};
    while (!currentDesktop.empty()) {
        const auto end = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, end);
        if (std::find(bottomPanelDesktops.begin(), bottomPanelDesktops.end(), name) != bottomPanelDesktops.end()) {
            return true;
        }
        currentDesktop = end == std::string_view::npos ? std::string_view() : currentDesktop.substr(end + 1);
    }
    return false;
}

PopoverPosition resolvedCorner(PopoverPosition position, const ScreenArea& screen, bool trayAtBottom)
{
    if (position != PopoverPosition::automatic) {
        return position;
    }
    const QRect& whole = screen.geometry;
    const QRect& available = screen.available;
    // Only an available area that differs from the whole screen shows where the panel is; when
    // both the top and the bottom are reserved, the top wins.
    if (available.isValid() && available != whole) {
        if (available.top() > whole.top()) {
            return PopoverPosition::topRight;
        }
        if (available.bottom() < whole.bottom()) {
            return PopoverPosition::bottomRight;
        }
        // A side panel: its end nearest the usual tray place, the top.
        return available.left() > whole.left() ? PopoverPosition::topLeft : PopoverPosition::topRight;
    }
    return trayAtBottom ? PopoverPosition::bottomRight : PopoverPosition::topRight;
}

QRect hostPressAnchor(QPoint press, QRect screen)
{
    const int fromTop = press.y() - screen.top();
    const int fromBottom = screen.bottom() - press.y();
    // A press at y 10 on a screen starting at 0 gives a band from 0 to 20, so popoverFrame puts
    // the popover's top at 21 + 4 = 25. On a tie the top edge wins.
    if (fromTop >= 0 && fromTop < assumedPanelThickness && fromTop <= fromBottom) {
        return QRect(press.x(), screen.top(), 1, 2 * fromTop + 1);
    }
    if (fromBottom >= 0 && fromBottom < assumedPanelThickness) {
        return QRect(press.x(), screen.bottom() - 2 * fromBottom, 1, 2 * fromBottom + 1);
    }
    // Away from both edges, the anchor is an empty rectangle at the press, which popoverFrame
    // treats as a point.
    return QRect(press, QSize(0, 0));
}

QRect popoverCornerFrame(QSize size, PopoverPosition position, const ScreenArea& screen, bool trayAtBottom)
{
    const PopoverPosition corner = resolvedCorner(position, screen, trayAtBottom);
    // Where the desktop reserves no room, the panel's thickness is a guess; the
    // popover keeps clear of the edges it may be on.
    QRect area = screen.available.isValid() ? screen.available : screen.geometry;
    // When there is no reserved area, or it equals the whole screen, 48 pixels are taken off both
    // the top and the bottom, because the panel could be on either.
    if (area == screen.geometry) {
        area.adjust(0, assumedPanelThickness, 0, -assumedPanelThickness);
    }
    const bool left = corner == PopoverPosition::topLeft || corner == PopoverPosition::bottomLeft;
    const bool top = corner == PopoverPosition::topLeft || corner == PopoverPosition::topRight;
    // right() is left + width - 1, so the + 1 gives the edge. For example, with right 1919 and
    // width 400, x is 1920 - 4 - 400 = 1516.
    const int x = left ? area.left() + popoverGap : area.right() + 1 - popoverGap - size.width();
    const int y = top ? area.top() + popoverGap : area.bottom() + 1 - popoverGap - size.height();
    const QRect& whole = screen.geometry;
    // Clamping uses the whole screen, not the reduced area, so a popover taller than the area can
    // still overlap the margin kept for the panel.
    return QRect(clampedStart(x, size.width(), whole.left(), whole.width()),
                 clampedStart(y, size.height(), whole.top(), whole.height()), size.width(), size.height());
}

} // namespace vantrel
