#pragma once
// The status item's image "MenuLogo": one SVG for light panels and one
// ("MenuLogo_Dark") for dark panels, chosen from what the desktop says about
// the panel's colour, since Linux trays do not tint mask images.

#include "oslinux/desktop/DesktopAppearance.h"
#include "oslinux/desktop/X11Desktop.h"

#include <QIcon>

#include <optional>
#include <string>

namespace vantrel {

// In order of trust: the colour the tray asks icons to be drawn in (light
// foreground = dark panel), the desktop's colour scheme, the lightness of the
// application palette's window colour (0...1).
bool panelIsDark(const std::optional<os::RgbColor>& trayForeground,
                 const std::optional<os::ColorSchemePreference>& desktopScheme, double paletteWindowLightness);

// "MenuLogo" or "MenuLogo_Dark".
std::string menuLogoName(bool darkPanel);

// The image from the bundle's resources; an empty icon when it is missing.
QIcon menuLogo(bool darkPanel);

} // namespace vantrel
