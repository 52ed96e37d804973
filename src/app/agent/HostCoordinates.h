#pragma once
// What a StatusNotifierItem host's Activate(x, y) means. KDE Plasma and GNOME
// Shell give the press on the screen; waybar gives it inside its own icon
// widget, e.g. (11, 15). The host is known by the process that owns the
// watcher's name; an unknown host's point inside the screen's top-left
// icon-sized square reads as a point inside the icon, not as a press in the
// screen's corner.

#include <QPoint>
#include <QRect>

#include <optional>
#include <string_view>
#include <vector>

namespace vantrel {

enum class HostCoordinates { screen, insideIcon, unknown };

// Larger than any tray icon a host draws.
inline constexpr int iconSizedExtent = 64;

// plasmashell and kded (KDE Plasma), gnome-shell: screen; waybar: inside the
// icon; any other process, or none known: unknown.
HostCoordinates hostCoordinatesOf(std::optional<std::string_view> hostProcessName);

// The press on the screen, when (x, y) can be taken as one: never from a host
// that gives icon coordinates; always (on a screen) from one that gives screen
// coordinates or that handed an activation token first; from an unknown host
// only outside the icon-sized square. (0, 0) is no position at all, and a point
// on none of the screens is none.
std::optional<QPoint> activationScreenPoint(QPoint given, HostCoordinates host, bool activationTokenGiven,
                                            const std::vector<QRect>& screens);

} // namespace vantrel
