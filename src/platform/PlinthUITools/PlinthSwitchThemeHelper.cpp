/*
 * Decides whether the kit's panels look dark and applies that to widgets. The stored theme mode
 * comes from the kit settings; only in follow-system mode is the desktop reader asked, through its
 * awaited colour-scheme preference, falling back to the application palette when it gives neither
 * light nor dark. A helper either borrows the process-wide reader (the static from defaultHelper)
 * or owns one built for a given bus name; desktop_ points at whichever is in use.
 */
#include "platform/PlinthUITools/PlinthSwitchThemeHelper.h"

#include "oslinux/desktop/DesktopAppearance.h"
#include "platform/PlinthUITools/PlinthPalette.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace plinth {

PlinthSwitchThemeHelper& PlinthSwitchThemeHelper::defaultHelper()
{
    // Built on the first call and kept for the process; own_ stays empty here, so the helper never
    // deletes the shared reader.
    static PlinthSwitchThemeHelper helper(vantrel::os::DesktopColorScheme::shared());
    return helper;
}

PlinthSwitchThemeHelper::PlinthSwitchThemeHelper(std::string portalService)
    : own_(std::make_unique<vantrel::os::DesktopColorScheme>(std::move(portalService), kPortalTimeout)),
      desktop_(own_.get())
{
}

PlinthSwitchThemeHelper::PlinthSwitchThemeHelper(vantrel::os::DesktopColorScheme& shared) : desktop_(&shared) {}

PlinthSwitchThemeHelper::~PlinthSwitchThemeHelper() = default;

ThemeMode PlinthSwitchThemeHelper::themeMode() const
{
    return PlinthKitSettings::themeMode();
}

std::optional<vantrel::os::SettingsWriteFailure> PlinthSwitchThemeHelper::setThemeMode(ThemeMode mode) const
{
    return PlinthKitSettings::setThemeMode(mode);
}

bool PlinthSwitchThemeHelper::isDark(ThemeMode mode, const std::function<bool()>& systemAppearanceIsDark)
{
    switch (mode) {
    case ThemeMode::followSystem:
        return systemAppearanceIsDark();
    case ThemeMode::light:
        return false;
    case ThemeMode::dark:
        return true;
    }
    // Reached only for a value outside the three enumerators, which then counts as light.
    return false;
}

bool PlinthSwitchThemeHelper::isDarkAppearance() const
{
    return isDark(themeMode(), [this] { return systemAppearanceIsDark(); });
}

bool PlinthSwitchThemeHelper::systemAppearanceIsDark() const
{
    using vantrel::os::ColorSchemePreference;
    const auto preference = desktop_->awaitedPreference();
    if (preference == ColorSchemePreference::dark) {
        return true;
    }
    if (preference == ColorSchemePreference::light) {
        return false;
    }
    // Without a QGuiApplication (a core-only process, or none at all) there is no GUI palette to
    // look at, so the answer is light.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    return isDarkPalette(QGuiApplication::palette());
}

void PlinthSwitchThemeHelper::setThemeModeForSpecificResponder(QWidget& responder) const
{
    const bool dark = isDarkAppearance();
    responder.setPalette(themePalette(dark));
    // The flag is set alongside the palette so that code reading the widget's property sees the
    // same decision as its colours.
    responder.setProperty("plinthDark", dark);
}

} // namespace plinth
