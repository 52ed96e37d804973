#pragma once
// Choosing an item of an open menu with the pointer, as a user does: a press
// and a release on the item's place in the menu.

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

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

} // namespace vantrel::testing
