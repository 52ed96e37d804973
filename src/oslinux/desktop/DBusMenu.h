#pragma once
// A flat menu exported on the session bus as com.canonical.dbusmenu, the menu
// protocol StatusNotifierItem hosts (KDE Plasma, GNOME Shell's AppIndicator
// extension, waybar) show for an item whose Menu property names it. Hosts ask
// for the layout when they open the menu (AboutToShow first) and send a
// "clicked" event for the entry the user chose.

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vantrel::os {

struct DBusMenuEntry {
    int id = 0; // above 0; 0 is the menu itself
    QString label;
    bool separator = false;
    bool enabled = true;
};

class DBusMenu {
public:
    using ClickHandler = std::function<void(int id)>;
    // Asked for the entries each time a host is about to show the menu, so that
    // their texts follow the interface language of that moment.
    using EntriesSource = std::function<std::vector<DBusMenuEntry>()>;

    // Exports the menu at path on bus; exported() tells whether that worked.
    DBusMenu(QDBusConnection bus, QString path, EntriesSource entries, ClickHandler clicked);
    ~DBusMenu();
    DBusMenu(const DBusMenu&) = delete;
    DBusMenu& operator=(const DBusMenu&) = delete;

    bool exported() const;
    QString path() const;
    // Reads the entries again; hosts learn of a change through LayoutUpdated.
    void refresh();

private:
    class Exported;
    std::unique_ptr<Exported> exported_;
};

} // namespace vantrel::os
