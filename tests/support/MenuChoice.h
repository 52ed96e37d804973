#pragma once
// Choosing an item of an open menu with the pointer, as a user does: a press
// and a release on the item's place in the menu.

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::testing {

inline void chooseMenuItem(QMenu& menu, const QString& title)
{
    for (QAction* item : menu.actions()) {
        if (item->text() == title) {
            ASSERT_TRUE(menu.isVisible()) << "the menu is not open";
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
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
