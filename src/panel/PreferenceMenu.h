#pragma once
// The preference menu of both panels: About, Feedback, Preference (Ctrl+, as
// the desktop's usual shortcut for preferences), Quit. It is rebuilt every time
// it is about to open, with titles in the interface language of that moment.

#include <functional>

class QAbstractButton;
class QMenu;

namespace vantrel::panel {

struct PreferenceMenuActions {
    std::function<void()> openAboutPage;
    std::function<void()> openFeedbackPage;
    std::function<void()> openPreferencePage;
    std::function<void()> quitMenuAction;
};

// The four actions of a panel controller, which implements them all under these names.
template <typename Controller> PreferenceMenuActions preferenceMenuActionsOf(Controller& controller)
{
    return {
        .openAboutPage = [&controller] { controller.openAboutPage(); },
        .openFeedbackPage = [&controller] { controller.openFeedbackPage(); },
        .openPreferencePage = [&controller] { controller.openPreferencePage(); },
        .quitMenuAction = [&controller] { controller.quitMenuAction(); },
    };
}

// Removes every item of menu and adds the six rows: About, Feedback, separator,
// Preference, separator, Quit.
void rebuildPreferenceMenu(QMenu& menu, const PreferenceMenuActions& actions);

// Rebuilds menu at every opening (the menu's aboutToShow).
void rebuildPreferenceMenuOnOpening(QMenu& menu, PreferenceMenuActions actions);

// Drops menu down from the button's lower leading corner (the lower right one
// in a right-to-left language).
void dropDownFrom(QMenu& menu, const QAbstractButton& button);

} // namespace vantrel::panel
