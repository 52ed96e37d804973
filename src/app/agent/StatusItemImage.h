#pragma once
// The status item's image "MenuLogo": one SVG for light panels and one
// ("MenuLogo_Dark") for dark panels, chosen from what the desktop says about
// the panel's colour, since Linux trays do not tint mask images.

#include "oslinux/desktop/DesktopAppearance.h"
#include "oslinux/desktop/X11Desktop.h"

#include <QIcon>
#include <QString>

#include <optional>
#include <string>

namespace vantrel {

// What the desktop says, or lets us guess, about the panel that holds the icon.
struct PanelHints {
    std::optional<os::RgbColor> trayForeground; // the colour an XEmbed tray asks icons to be drawn in
    bool gnomeShell = false;                    // GNOME's top bar is dark whatever the scheme
    std::optional<os::ColorSchemePreference> desktopScheme;
    bool embeddingTray = false;          // an XEmbed tray runs: its panel is drawn like the applications
    double paletteWindowLightness = 1.0; // of the application palette's window colour, 0...1
    bool kdePlasma = false;              // Plasma's panel follows the colour scheme, light as it ships
};

// In order of trust: the tray's foreground colour (light = dark panel),
// GNOME's always dark bar, the desktop's colour scheme; then Plasma's light
// Breeze panel; with an XEmbed tray, the application palette, and with a
// StatusNotifierItem host, which tells nothing, dark: the bars that host them
// (waybar, most tiling bars) are dark as they ship.
bool panelIsDark(const PanelHints& hints);

// "MenuLogo" or "MenuLogo_Dark".
std::string menuLogoName(bool darkPanel);

// The image from the bundle's resources; an empty icon when it is missing.
QIcon menuLogo(bool darkPanel);

// The logo as a themed icon that hosts draw in their bar's colour, and the
// folder of the icon theme in the bundle's resources that holds it (empty
// when it is missing): a host finds the name nowhere else.
QString symbolicLogoName();
QString symbolicLogoThemePath();

} // namespace vantrel
