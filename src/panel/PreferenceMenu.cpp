/*
 * Builds the panels' preference menu from localized titles and four callbacks, and keeps it
 * current by clearing and refilling it on each aboutToShow. rebuildPreferenceMenuOnOpening is the
 * one-time setup: it installs a key filter so item shortcuts work while the menu is open, and
 * moves the actions into the aboutToShow handler. dropDownFrom pops the menu up under its button,
 * and that popup emits aboutToShow, so the rebuild runs first.
 */
#include "panel/PreferenceMenu.h"

#include "platform/PlinthUITools/PlinthLocalization.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace vantrel::panel {
namespace {

void addItem(QMenu& menu, const char* titleKey, const std::function<void()>& action, const QKeySequence& shortcut = {})
{
    QAction* item = menu.addAction(plinth::localizedText(titleKey));
    item->setShortcut(shortcut);
    // An empty std::function gets no connection, so its item is still listed but does nothing when
    // chosen.
    if (action) {
        // The menu is the connection's context, and menu.clear() deletes the actions it created,
        // so each rebuild drops the previous connections along with the old items.
        QObject::connect(item, &QAction::triggered, &menu, [action] { action(); });
    }
}

// A menu that drops down from a plain button belongs to no window, so Qt's
// shortcut map never matches its items while it is open: the menu itself
// answers the key sequences its items show.
class ShortcutKeys final : public QObject {
public:
    explicit ShortcutKeys(QMenu& menu) : QObject(&menu), menu_(menu) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &menu_ || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto& key = static_cast<QKeyEvent&>(*event);
        // keyCombination carries the modifiers, so pressing Ctrl and comma gives the same sequence
        // as the Preference item's shortcut.
        const QKeySequence pressed(key.keyCombination());
        for (QAction* action : menu_.actions()) {
            // Disabled items and items without a shortcut are skipped, and the key then goes on to
            // the menu's own handling.
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed && action->isEnabled()) {
                // The menu closes before the action runs, and returning true consumes the key so
                // the menu does not also act on it.
                menu_.hide();
                action->trigger();
                return true;
            }
        }
        return false;
    }

private:
    QMenu& menu_;
};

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
    // The filter's parent is the menu, so it is deleted together with the menu.
    menu.installEventFilter(new ShortcutKeys(menu)); // owned by the menu
    // The menu is captured by reference but is also the connection's context, so the handler
    // cannot outlive it; the actions live in the lambda by value.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu,
                     [&menu, actions = std::move(actions)] { rebuildPreferenceMenu(menu, actions); });
}

void dropDownFrom(QMenu& menu, const QAbstractButton& button)
{
    // mapToGlobal turns this button-local corner into the screen position that popup expects.
    const QPoint corner = button.isRightToLeft() ? button.rect().bottomRight() : button.rect().bottomLeft();
    menu.popup(button.mapToGlobal(corner));
}

} // namespace vantrel::panel
