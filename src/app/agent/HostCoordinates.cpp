/*
 * Decides which tray hosts report Activate points on the screen, and which given points can be
 * trusted as screen positions.
 */
#include "app/agent/HostCoordinates.h"

#include <algorithm>

namespace vantrel {

HostCoordinates hostCoordinatesOf(std::optional<std::string_view> hostProcessName)
{
    if (!hostProcessName) {
        return HostCoordinates::unknown;
    }
    const std::string_view name = *hostProcessName;
    if (name == "plasmashell" || name == "gnome-shell" || name.starts_with("kded")) {
        return HostCoordinates::screen;
    }
    if (name == "waybar") {
        return HostCoordinates::insideIcon;
    }
    return HostCoordinates::unknown;
}

std::optional<QPoint> activationScreenPoint(QPoint given, HostCoordinates host, bool activationTokenGiven,
                                            const std::vector<QRect>& screens)
{
    // Waybar's points are inside its icon, and (0, 0) means no position.
    if (host == HostCoordinates::insideIcon || given.isNull()) {
        return std::nullopt;
    }
    const bool insideIconSizedSquare =
        given.x() >= 0 && given.y() >= 0 && given.x() < iconSizedExtent && given.y() < iconSizedExtent;
    // E.g. (11, 15) from an unknown host without a token is dropped; (300, 15) goes on to the
    // screen check.
    if (host == HostCoordinates::unknown && !activationTokenGiven && insideIconSizedSquare) {
        return std::nullopt;
    }
    // A point lying on none of the screens is dropped even when the host gives screen coordinates.
    if (std::none_of(screens.begin(), screens.end(), [&](const QRect& screen) { return screen.contains(given); })) {
        return std::nullopt;
    }
    return given;
}

} // namespace vantrel
