#pragma once
// Choosing an item of an open menu as a user does.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::testing {

inline void chooseMenuItem(QMenu& menu, const QString& title)
{
    for (QAction* item : menu.actions()) {
        if (item->text() == title) {
            ASSERT_TRUE(menu.isVisible()) << "the menu is not open";
            // The item highlighted and Return pressed, as a keyboard user chooses it. Qt 6.8
            // drops a simulated pointer press on an open popup (a real one still reaches
            // it: DesktopAgent.menu presses through the X server); keys reach it in 6.4 and 6.8.
            menu.setActiveAction(item);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&menu, &press);
            return;
        }
    }
    FAIL() << "no menu item " << title.toStdString();
}

// What each item of both panels' preference menu does, in the panels' test log
// form: the usage event, then the command URL (About brings the main
// application up first).
struct PreferenceMenuItem {
    const char* title;
    std::vector<std::string> expected;
};

inline std::vector<PreferenceMenuItem> preferenceMenuItems()
{
    return {
        {"About Vantrel",
         {"event MenuAssistant:LaunchMainApp [] []", "open cvsvtl://run?main", "event MenuAssistant:OpenAbout [] []",
          "open cvsvtl://run?about"}},
        {"Send Feedback", {"event MenuAssistant:OpenFeedback [] []", "open cvsvtl://run?feedback"}},
        {"Preferences…", {"event MenuAssistant:OpenPreference [] []", "open cvsvtl://run?preference"}},
        {"Quit", {"terminate"}},
    };
}

} // namespace vantrel::testing
