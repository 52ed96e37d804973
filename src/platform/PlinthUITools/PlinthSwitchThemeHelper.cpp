#include "platform/PlinthUITools/PlinthSwitchThemeHelper.h"

#include "oslinux/desktop/DesktopAppearance.h"
#include "platform/PlinthUITools/PlinthPalette.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace plinth {

PlinthSwitchThemeHelper& PlinthSwitchThemeHelper::defaultHelper()
{
    static PlinthSwitchThemeHelper helper("org.freedesktop.portal.Desktop");
    return helper;
}

PlinthSwitchThemeHelper::PlinthSwitchThemeHelper(std::string portalService) : portalService_(std::move(portalService))
{
}

ThemeMode PlinthSwitchThemeHelper::themeMode() const
{
    return PlinthKitSettings::themeMode();
}

void PlinthSwitchThemeHelper::setThemeMode(ThemeMode mode) const
{
    PlinthKitSettings::setThemeMode(mode);
}

bool PlinthSwitchThemeHelper::isDarkAppearance() const
{
    switch (themeMode()) {
    case ThemeMode::followSystem:
        return systemAppearanceIsDark();
    case ThemeMode::light:
        return false;
    case ThemeMode::dark:
        return true;
    }
    return false;
}

bool PlinthSwitchThemeHelper::systemAppearanceIsDark() const
{
    using vantrel::os::ColorSchemePreference;
    const auto preference = vantrel::os::readDesktopColorScheme(kPortalTimeout, portalService_);
    if (preference == ColorSchemePreference::dark) {
        return true;
    }
    if (preference == ColorSchemePreference::light) {
        return false;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    return window.lightness() < text.lightness();
}

void PlinthSwitchThemeHelper::setThemeModeForSpecificResponder(QWidget& responder) const
{
    const bool dark = isDarkAppearance();
    responder.setPalette(dark ? darkPalette() : lightPalette());
    responder.setProperty("plinthDark", dark);
}

} // namespace plinth
