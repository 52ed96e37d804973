#pragma once
// Where the popover goes.
// - The host tells where the icon is (an XEmbed tray's icon window): centred
//   right under the icon, or right above it when the icon sits in the lower
//   half of its screen (a panel at the bottom), and wholly on that screen.
// - The host tells where the press was on the screen (a StatusNotifierItem
//   host that gives screen coordinates): the same, clear of the panel the press
//   was on.
// - The host tells nothing, but the pointer of the press can be trusted (an X11
//   session): the same, at the pointer.
// - Nothing tells (StatusNotifierItem hosts on Wayland, where the X pointer is
//   stale and a Wayland client never learns it): the corner of the screen where
//   the tray sits, or the one the user chose. Never the screen's centre.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <string_view>

namespace vantrel {

// The gap between the icon (or pointer, or the screen's edge) and the popover's edge.
inline constexpr int popoverGap = 4;

// Room left for a panel on the tray's edge when the screen's available area
// does not say how thick the panel is (Wayland sessions never do).
inline constexpr int assumedPanelThickness = 48;

// anchor is the icon's geometry on the screen, or an empty rectangle at the
// pointer; screen is the available area of the screen that holds the anchor.
QRect popoverFrame(QSize size, QRect anchor, QRect screen);

// The panel's band a press reported by the host lies in, as an anchor for
// popoverFrame. Tray icons sit in the middle of their bar, so a press this
// close to the top or bottom edge of screen (its geometry) lies in a bar twice
// as thick as its distance from that edge; elsewhere, the point itself.
QRect hostPressAnchor(QPoint press, QRect screen);

// The user's choice for the popover when the host does not say where the icon is.
enum class PopoverPosition { automatic, topLeft, topRight, bottomLeft, bottomRight };

// "auto", "top-left", "top-right", "bottom-left", "bottom-right".
std::string_view popoverPositionName(PopoverPosition position);
std::optional<PopoverPosition> popoverPositionNamed(std::string_view name);

struct ScreenArea {
    QRect geometry;
    QRect available; // less the panels the desktop reserves room for
};

// Whether the desktops that XDG_CURRENT_DESKTOP names (':'-separated) put their
// panel, and with it the tray, at the bottom of the screen by default (KDE
// Plasma, Cinnamon, LXQt); GNOME's top bar and the bars of tiling compositors
// (waybar) sit at the top.
bool desktopPanelAtBottom(std::string_view currentDesktop);

// automatic: the edge the desktop reserves for a panel, the right-hand end of
// it; with no reserved edge known, bottom-right on desktops whose panel sits at
// the bottom by default (trayAtBottom), else top-right.
PopoverPosition resolvedCorner(PopoverPosition position, const ScreenArea& screen, bool trayAtBottom);

// The popover in that corner, clear of the panel, wholly on the screen.
QRect popoverCornerFrame(QSize size, PopoverPosition position, const ScreenArea& screen, bool trayAtBottom);

} // namespace vantrel
