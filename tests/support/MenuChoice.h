#pragma once
// Choosing an item of an open menu with the pointer, as a user does: a press
// and a release on the item's place in the menu.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::testing {

inline void chooseMenuItem(QMenu& menu, const QString& title)
{
    for (QAction* item : menu.actions()) {
        if (item->text() == title) {
            ASSERT_TRUE(menu.isVisible()) << "the menu is not open";
            // Straight to the menu, not through the window system's queue: Qt 6.8
            // passes a simulated window-system press on an open popup through its
            // own popup handling, which drops it (Qt 6.4 delivered it).
            const QPoint at = menu.actionGeometry(item).center();
            const QPoint onScreen = menu.mapToGlobal(at);
            QMouseEvent press(QEvent::MouseButtonPress, at, onScreen, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&menu, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, onScreen, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&menu, &release);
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
