/*
 * Implements the com.canonical.dbusmenu interface for a flat menu. The file holds the marshalling
 * of the protocol's structures and Exported, the QObject actually registered on the bus, which
 * DBusMenu owns and forwards to. Exported keeps a copy of the entries its source returns and
 * answers layout and property queries from that copy. The copy is read again when a host is about
 * to show the root menu; if any entry differs, the revision goes up and LayoutUpdated is emitted.
 * Clicks on enabled entries run the handler later on the main loop. Unknown ids get a D-Bus error,
 * but only when the call came over the bus.
 */
#include "oslinux/desktop/DBusMenu.h"

#include "oslinux/dispatch/Dispatch.h"

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <utility>

namespace vantrel::os {

// One node of the menu's tree as GetLayout hands it: (id, properties, children),
// each child wrapped in a variant.
struct DBusMenuLayout {
    int id = 0;
    QVariantMap properties;
    std::vector<DBusMenuLayout> children;
};

// (id, properties) of one entry, as GetGroupProperties and ItemsPropertiesUpdated carry it.
struct DBusMenuItemProperties {
    int id = 0;
    QVariantMap properties;
};

// (id, names) of the properties an entry lost, for ItemsPropertiesUpdated.
struct DBusMenuItemRemovedProperties {
    int id = 0;
    QStringList names;
};

// (id, event, data, timestamp) of one event in an EventGroup.
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

} // namespace vantrel::os

// These declarations let a QVariant hold the structures. That is needed to wrap each child layout
// in a QDBusVariant and to qdbus_cast it back.
Q_DECLARE_METATYPE(vantrel::os::DBusMenuLayout)
Q_DECLARE_METATYPE(vantrel::os::DBusMenuItemProperties)
Q_DECLARE_METATYPE(vantrel::os::DBusMenuItemRemovedProperties)
Q_DECLARE_METATYPE(vantrel::os::DBusMenuEvent)

namespace vantrel::os {

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& layout)
{
    argument.beginStructure();
    argument << layout.id << layout.properties;
    // Children go out as an array of variants, so each child can be a whole (id, properties,
    // children) structure of its own and the tree can nest.
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const DBusMenuLayout& child : layout.children) {
        argument << QDBusVariant(QVariant::fromValue(child));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout)
{
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    // Clearing first keeps a reused layout from gaining its old children on top of the new ones.
    layout.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // qdbus_cast unwraps the child's variant and reenters this operator, so nested children
        // are read at any depth.
        layout.children.push_back(qdbus_cast<DBusMenuLayout>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemRemovedProperties& item)
{
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemRemovedProperties& item)
{
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event)
{
    argument.beginStructure();
    // The field order is the wire signature (id, event, data, timestamp), and the reader below
    // must use the same order.
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

namespace {

QVariantMap entryProperties(const DBusMenuEntry& entry)
{
    if (entry.separator) {
        // A separator carries only its type; its label and enabled flag are never sent.
        return {{QStringLiteral("type"), QStringLiteral("separator")}};
    }
    return {{QStringLiteral("label"), entry.label}, {QStringLiteral("enabled"), entry.enabled}};
}

// Only the names asked for; all of them when none is named.
QVariantMap only(const QVariantMap& properties, const QStringList& names)
{
    // An empty list of names means every property, so only() returns the map unchanged.
    if (names.isEmpty()) {
        return properties;
    }
    QVariantMap kept;
    for (const QString& name : names) {
        if (properties.contains(name)) {
            kept.insert(name, properties.value(name));
        }
    }
    return kept;
}

} // namespace

class DBusMenu::Exported : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    Exported(QDBusConnection bus, QString path, EntriesSource entries, ClickHandler clicked)
        : bus_(std::move(bus)), path_(std::move(path)), source_(std::move(entries)), clicked_(std::move(clicked))
    {
        // The types are registered before registerObject below, so that the slots and signals
        // using them can be marshalled once exported.
        qDBusRegisterMetaType<DBusMenuLayout>();
        qDBusRegisterMetaType<DBusMenuItemProperties>();
        qDBusRegisterMetaType<QList<DBusMenuItemProperties>>();
        qDBusRegisterMetaType<DBusMenuItemRemovedProperties>();
        qDBusRegisterMetaType<QList<DBusMenuItemRemovedProperties>>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<QList<DBusMenuEvent>>();
        // The entries are read before export, so the first GetLayout already finds them.
        readEntries();
        // Stays false without a connection or when registration fails. The destructor unregisters
        // only what was registered.
        exported_ = bus_.isConnected() &&
                    bus_.registerObject(path_, this,
                                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                            QDBusConnection::ExportAllProperties);
    }

    ~Exported() override
    {
        if (exported_) {
            bus_.unregisterObject(path_);
        }
    }

    Exported(const Exported&) = delete;
    Exported& operator=(const Exported&) = delete;

    bool isExported() const { return exported_; }
    const QString& path() const { return path_; }

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // Reads the entries again; tells the hosts when anything changed.
    bool refresh()
    {
        // The old entries are kept to compare against. The four-iterator std::equal also treats a
        // change in count as a change, and a reordering counts too, since entries are compared
        // position by position.
        const std::vector<DBusMenuEntry> before = entries_;
        readEntries();
        const bool changed = !std::equal(before.begin(), before.end(), entries_.begin(), entries_.end(),
                                         [](const DBusMenuEntry& a, const DBusMenuEntry& b) {
                                             return a.id == b.id && a.label == b.label && a.separator == b.separator &&
                                                    a.enabled == b.enabled;
                                         });
        if (changed) {
            // The revision starts at 1 and goes up once per change. Parent 0 tells hosts the whole
            // menu changed.
            ++revision_;
            emit LayoutUpdated(revision_, 0);
        }
        return changed;
    }

public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   vantrel::os::DBusMenuLayout& layout)
    {
        // The root has one property, children-display. A recursionDepth of 0 leaves out its
        // entries; any other value, including -1, lists them one level deep, since entries have no
        // children.
        if (parentId == 0) {
            layout.id = 0;
            layout.properties = only({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, propertyNames);
            if (recursionDepth != 0) {
                for (const DBusMenuEntry& entry : entries_) {
                    layout.children.push_back({entry.id, only(entryProperties(entry), propertyNames), {}});
                }
            }
            return revision_;
        }
        // Any other parent answers just that entry, with no children.
        const DBusMenuEntry* entry = find(parentId);
        if (entry == nullptr) {
            // Once an error reply has been sent, Qt discards the slot's return value.
            refuseUnknown(parentId);
            return revision_;
        }
        layout = {entry->id, only(entryProperties(*entry), propertyNames), {}};
        return revision_;
    }

    QList<vantrel::os::DBusMenuItemProperties> GetGroupProperties(const QList<int>& ids,
                                                                  const QStringList& propertyNames)
    {
        QList<DBusMenuItemProperties> properties;
        for (const DBusMenuEntry& entry : entries_) {
            // An empty id list means all entries. Unknown ids are skipped without an error, and
            // results follow the menu's order, not the order of ids.
            if (ids.isEmpty() || ids.contains(entry.id)) {
                properties.append({entry.id, only(entryProperties(entry), propertyNames)});
            }
        }
        return properties;
    }

    QDBusVariant GetProperty(int id, const QString& name)
    {
        const DBusMenuEntry* entry = find(id);
        if (entry == nullptr) {
            refuseUnknown(id);
            // This placeholder is only returned to direct callers, because a bus caller already
            // got the error.
            return QDBusVariant(QVariant(QString()));
        }
        // A property the entry lacks answers an empty string; for example, "label" of a separator.
        return QDBusVariant(entryProperties(*entry).value(name, QString()));
    }

    // The event's data and timestamp are not used.
    void Event(int id, const QString& eventId, const QDBusVariant&, uint)
    {
        if (!take(id, eventId)) {
            refuseUnknown(id);
        }
    }

    QList<int> EventGroup(const QList<vantrel::os::DBusMenuEvent>& events)
    {
        QList<int> unknown;
        for (const DBusMenuEvent& event : events) {
            if (!take(event.id, event.eventId)) {
                // EventGroup reports unknown ids in its result rather than as an error reply.
                unknown.append(event.id);
            }
        }
        return unknown;
    }

    // Only the menu itself has entries to bring up to date.
    bool AboutToShow(int id)
    {
        // A known entry id answers false without refreshing, since only the root reads the entries
        // again.
        if (id != 0 && find(id) == nullptr) {
            refuseUnknown(id);
            return false;
        }
        return id == 0 && refresh();
    }

    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& unknown)
    {
        QList<int> updatesNeeded;
        for (const int id : ids) {
            if (id != 0 && find(id) == nullptr) {
                unknown.append(id);
            } else if (id == 0 && refresh()) {
                updatesNeeded.append(0);
            }
        }
        return updatesNeeded;
    }

Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<vantrel::os::DBusMenuItemProperties>& updated,
                                const QList<vantrel::os::DBusMenuItemRemovedProperties>& removed);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    void refuseUnknown(int id)
    {
        // A direct C++ call (not from the bus) gets no error reply; the callers then fall back to
        // their own result.
        if (calledFromDBus()) {
            sendErrorReply(QStringLiteral("com.canonical.dbusmenu.UnknownId"),
                           QStringLiteral("No menu entry %1").arg(id));
        }
    }

    const DBusMenuEntry* find(int id) const
    {
        const auto found =
            std::find_if(entries_.begin(), entries_.end(), [id](const DBusMenuEntry& entry) { return entry.id == id; });
        return found == entries_.end() ? nullptr : &*found;
    }

    // A "clicked" on an entry that can be chosen runs its action once the call
    // has been answered (Quit ends the event loop); other events (hovered,
    // opened, closed) need nothing. False for an id the menu does not have.
    bool take(int id, const QString& eventId)
    {
        const DBusMenuEntry* entry = find(id);
        // Id 0 is accepted as known even though find() returns null for it; events on the root do
        // nothing.
        if (id != 0 && entry == nullptr) {
            return false;
        }
        if (eventId == QLatin1String("clicked") && entry != nullptr && !entry->separator && entry->enabled &&
            clicked_) {
            // The action is deferred through asyncMain, so the D-Bus reply goes out first. The
            // QPointer turns the action into a no-op if the Exported is destroyed before it runs.
            QPointer<Exported> self(this);
            dispatch::current().asyncMain([self, id] {
                if (self && self->clicked_) {
                    self->clicked_(id);
                }
            });
        }
        return true;
    }

    // Without a source the menu is empty.
    void readEntries() { entries_ = source_ ? source_() : std::vector<DBusMenuEntry>{}; }

    QDBusConnection bus_;
    QString path_;
    EntriesSource source_;
    ClickHandler clicked_;
    std::vector<DBusMenuEntry> entries_;
    uint revision_ = 1;
    bool exported_ = false;
};

// The Exported object is created here and lives as long as the DBusMenu, so exported_ is never
// null in the forwarding methods.
DBusMenu::DBusMenu(QDBusConnection bus, QString path, EntriesSource entries, ClickHandler clicked)
    : exported_(std::make_unique<Exported>(std::move(bus), std::move(path), std::move(entries), std::move(clicked)))
{
}

DBusMenu::~DBusMenu() = default;

bool DBusMenu::exported() const
{
    return exported_->isExported();
}

QString DBusMenu::path() const
{
    return exported_->path();
}

void DBusMenu::refresh()
{
    // Whether anything changed is dropped here; hosts learn of it through LayoutUpdated.
    exported_->refresh();
}

} // namespace vantrel::os

#include "DBusMenu.moc"
