/*
 * Decides whether the panel holding the tray icon is dark, and finds the logo images and the
 * symbolic logo's icon theme folder in the main bundle's resources.
 */
#include "app/agent/StatusItemImage.h"

#include "oslinux/files/Bundle.h"

namespace vantrel {

bool panelIsDark(const PanelHints& hints)
{
    const auto& trayForeground = hints.trayForeground;
    const auto& desktopScheme = hints.desktopScheme;
    if (trayForeground) {
        // Relative luminance (Rec. 709 weights) of the colour icons should take.
        const double luminance =
            0.2126 * trayForeground->red + 0.7152 * trayForeground->green + 0.0722 * trayForeground->blue;
        // Components are on a 0 to 1 scale: white gives 1.0, above 0.5, so icons are drawn light
        // and the panel counts as dark.
        return luminance > 0.5;
    }
    if (hints.gnomeShell) {
        return true;
    }
    // noPreference tells nothing about the panel and falls through to the next hint.
    if (desktopScheme && *desktopScheme != os::ColorSchemePreference::noPreference) {
        return *desktopScheme == os::ColorSchemePreference::dark;
    }
    if (hints.kdePlasma) {
        return false;
    }
    // With an XEmbed tray, a palette window lightness of 0.3 means dark; without one the icon sits
    // in a host's bar, taken as dark.
    return hints.embeddingTray ? hints.paletteWindowLightness < 0.5 : true;
}

std::string menuLogoName(bool darkPanel)
{
    return darkPanel ? "MenuLogo_Dark" : "MenuLogo";
}

QIcon menuLogo(bool darkPanel)
{
    const auto path = os::Bundle::mainBundle().pathForResource(menuLogoName(darkPanel), "svg");
    return path ? QIcon(QString::fromStdString(path->string())) : QIcon();
}

QString symbolicLogoName()
{
    return QStringLiteral("com.corvish.vantrelmenu-symbolic");
}

QString symbolicLogoThemePath()
{
    const auto svg = os::Bundle::mainBundle().pathForResource(symbolicLogoName().toStdString(), "svg",
                                                              "icons/hicolor/scalable/apps");
    if (!svg) {
        return {};
    }
    // <theme folder>/hicolor/scalable/apps/<name>.svg
    return QString::fromStdString(svg->parent_path().parent_path().parent_path().parent_path().string());
}

} // namespace vantrel
