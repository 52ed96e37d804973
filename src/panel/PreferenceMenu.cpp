#include "panel/PreferenceMenu.h"

#include "platform/PlinthUITools/PlinthLocalization.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace vantrel::panel {
namespace {

QString localized(const char* key)
{
    return QString::fromStdString(plinth::localizedString(key));
}

void addItem(QMenu& menu, const char* titleKey, const std::function<void()>& action, const QKeySequence& shortcut = {})
{
    QAction* item = menu.addAction(localized(titleKey));
    item->setShortcut(shortcut);
    if (action) {
        QObject::connect(item, &QAction::triggered, &menu, [action] { action(); });
    }
}

} // namespace

void rebuildPreferenceMenu(QMenu& menu, const PreferenceMenuActions& actions)
{
    menu.clear();
    addItem(menu, "menu_about_vantrel_label", actions.openAboutPage);
    addItem(menu, "menu_provide_feedback_label", actions.openFeedbackPage);
    menu.addSeparator();
    addItem(menu, "menu_preference_label", actions.openPreferencePage, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    menu.addSeparator();
    addItem(menu, "menu_quit_label", actions.quitMenuAction);
}

void rebuildPreferenceMenuOnOpening(QMenu& menu, PreferenceMenuActions actions)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &menu,
                     [&menu, actions = std::move(actions)] { rebuildPreferenceMenu(menu, actions); });
}

} // namespace vantrel::panel
