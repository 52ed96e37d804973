#pragma once
// The kit's theme: the mode the user chose (follow the system by default, kept
// in the kit's settings) and whether the panels are to look dark.

#include "platform/PlinthUITools/PlinthKitSettings.h"

#include <chrono>
#include <string>

class QWidget;

namespace plinth {

class PlinthSwitchThemeHelper {
public:
    // The one helper of the process, asking the desktop's own portal.
    static PlinthSwitchThemeHelper& defaultHelper();

    // A helper that asks the portal under another bus name (tests serve a stand-in).
    explicit PlinthSwitchThemeHelper(std::string portalService);

    ThemeMode themeMode() const;
    void setThemeMode(ThemeMode mode) const;

    // Whether the kit's theme is dark now: the chosen mode, or the system's appearance when following it.
    bool isDarkAppearance() const;

    // The desktop's appearance: the settings portal's colour-scheme preference
    // when a portal answers within a short time and has one, else whether the
    // application palette's window colour is dark. Light without a GUI application.
    bool systemAppearanceIsDark() const;

    // Gives the widget (a view or a window) the palette of the current theme.
    void setThemeModeForSpecificResponder(QWidget& responder) const;

    static constexpr std::chrono::milliseconds kPortalTimeout{250};

private:
    std::string portalService_;
};

} // namespace plinth
