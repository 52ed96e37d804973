#pragma once
// The preference menu of both panels: About, Feedback, Preference (Ctrl+, as
// the desktop's usual shortcut for preferences), Quit. It is rebuilt every time
// it is about to open, with titles in the interface language of that moment.

#include <functional>

class QMenu;

namespace vantrel::panel {

struct PreferenceMenuActions {
    std::function<void()> openAboutPage;
    std::function<void()> openFeedbackPage;
    std::function<void()> openPreferencePage;
    std::function<void()> quitMenuAction;
};

// Removes every item of menu and adds the six rows: About, Feedback, separator,
// Preference, separator, Quit.
void rebuildPreferenceMenu(QMenu& menu, const PreferenceMenuActions& actions);

// Rebuilds menu at every opening (the menu's aboutToShow).
void rebuildPreferenceMenuOnOpening(QMenu& menu, PreferenceMenuActions actions);

} // namespace vantrel::panel
