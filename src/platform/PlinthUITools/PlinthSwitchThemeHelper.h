#pragma once
// The kit's theme: the mode the user chose (follow the system by default, kept
// in the kit's settings) and whether the panels are to look dark.

#include "platform/PlinthUITools/PlinthKitSettings.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace vantrel::os {
class DesktopColorScheme;
}

namespace plinth {

class PlinthSwitchThemeHelper {
public:
    // The one helper of the process, listening to the desktop's own portal
    // through the reader the whole process shares.
    static PlinthSwitchThemeHelper& defaultHelper();

    // A helper that listens to the portal under another bus name (tests serve a
    // stand-in). Needs a Qt application; it asks the portal once, at once, and
    // then follows the portal's change signals.
    explicit PlinthSwitchThemeHelper(std::string portalService);
    ~PlinthSwitchThemeHelper();
    PlinthSwitchThemeHelper(const PlinthSwitchThemeHelper&) = delete;
    PlinthSwitchThemeHelper& operator=(const PlinthSwitchThemeHelper&) = delete;

    ThemeMode themeMode() const;
    // None once the choice is on disk, else what stopped it.
    std::optional<vantrel::os::SettingsWriteFailure> setThemeMode(ThemeMode mode) const;

    // The one decision of the kit: dark when chosen, light when chosen, and the
    // system's appearance (asked only then) when following it.
    static bool isDark(ThemeMode mode, const std::function<bool()>& systemAppearanceIsDark);

    // Whether the kit's theme is dark now.
    bool isDarkAppearance() const;

    // The desktop's appearance: the portal's colour-scheme preference as last
    // heard (the first answer is awaited at most kPortalTimeout from the helper's
    // making), else whether the application palette looks dark. Light without a
    // GUI application.
    bool systemAppearanceIsDark() const;

    // Gives the widget (a view or a window) the palette of the current theme.
    void setThemeModeForSpecificResponder(QWidget& responder) const;

    static constexpr std::chrono::milliseconds kPortalTimeout{250};

private:
    explicit PlinthSwitchThemeHelper(vantrel::os::DesktopColorScheme& shared);

    std::unique_ptr<vantrel::os::DesktopColorScheme> own_; // none for the shared reader
    vantrel::os::DesktopColorScheme* desktop_;
};

} // namespace plinth
