// A stand-in for a StatusNotifierItem host's watcher (org.kde.StatusNotifierWatcher):
// it says a host is registered (or, started with --no-host, that none is, as
// kded5 does on a desktop without a KDE panel), takes registrations and prints
// each one as "registered <service> <path>". Like a host, it then acts on the
// last item it took, one command a line on standard input:
//   activate X Y   presses the item: Activate(X, Y), screen coordinates or not
//   icon           prints "icon WxH:N ..." for each IconPixmap (N pixels not transparent)
//   tooltip        prints "tooltip <title>|<description, lines joined by '/'>"
//   menu           prints "menu <path>: <id> <label>, ..." from the item's dbusmenu (--- a separator)
//   click ID       chooses the menu entry ID ("clicked")
//   host on|off    a host registers (StatusNotifierHostRegistered) or goes (...Unregistered)

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QStringList>

#include <unistd.h>

#include <cstdio>

namespace {

// The watcher's bus name, also the interface of its signals; itemInterface is the interface it
// calls on the registered item.
const QString watcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");

// Served as a virtual object at /StatusNotifierWatcher: handleMessage answers the watcher's own
// methods and its Properties calls, while command acts as a host on the last registered item. The
// host flag, the list of items and the last service and path are the only state, and every item
// command uses that last service and path.
class Watcher final : public QDBusVirtualObject {
public:
    explicit Watcher(bool hostRegistered) : hostRegistered_(hostRegistered) {}

    QString introspect(const QString&) const override
    {
        // Introspection only advertises these members; the answers come from handleMessage.
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        // The argument is a bus name, with the item at /StatusNotifierItem, or an object path,
        // with the item on the caller's own connection; e.g. "/org/x/Item" sent by ":1.42"
        // registers service ":1.42" at path "/org/x/Item".
        if (member == QLatin1String("RegisterStatusNotifierItem") && !message.arguments().isEmpty()) {
            QString service = message.arguments().front().toString();
            QString path = QStringLiteral("/StatusNotifierItem");
            if (service.startsWith(QLatin1Char('/'))) {
                path = service;
                service = message.service();
            }
            // Service and path are stored joined, and repeats are kept; this list is the
            // RegisteredStatusNotifierItems value.
            items_ << service + path;
            lastService_ = service;
            lastPath_ = path;
            std::printf("registered %s %s\n", qPrintable(service), qPrintable(path));
            // Standard output is read line by line by the test, so every printed line is flushed
            // at once.
            std::fflush(stdout);
            connection.send(message.createReply());
            return true;
        }
        // A host registering is acknowledged but leaves hostRegistered_ as it was; only the "host"
        // command changes it.
        if (member == QLatin1String("RegisterStatusNotifierHost")) {
            connection.send(message.createReply());
            return true;
        }
        // Properties.Get carries an interface and a name; only the name is looked at, so any
        // interface is answered.
        if (member == QLatin1String("Get") && message.arguments().size() == 2) {
            connection.send(
                message.createReply(QVariant::fromValue(QDBusVariant(property(message.arguments()[1].toString())))));
            return true;
        }
        // GetAll ignores the requested interface and always returns all three properties.
        if (member == QLatin1String("GetAll")) {
            QVariantMap all;
            for (const auto* name :
                 {"RegisteredStatusNotifierItems", "IsStatusNotifierHostRegistered", "ProtocolVersion"}) {
                all.insert(QLatin1String(name), property(QLatin1String(name)));
            }
            connection.send(message.createReply(all));
            return true;
        }
        // Returning false reports every other member as unhandled here.
        return false;
    }

    // One command line from standard input, on the last registered item.
    void command(const QString& line, const QDBusConnection& connection)
    {
        // SkipEmptyParts makes blank lines and runs of spaces harmless.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            return;
        }
        // Works before any item has registered; the signal carries no arguments and goes out from
        // the watcher's path.
        if (words.front() == QLatin1String("host") && words.size() == 2) {
            hostRegistered_ = words[1] == QLatin1String("on");
            connection.send(QDBusMessage::createSignal(QStringLiteral("/StatusNotifierWatcher"), watcherInterface,
                                                       hostRegistered_
                                                           ? QStringLiteral("StatusNotifierHostRegistered")
                                                           : QStringLiteral("StatusNotifierHostUnregistered")));
            std::printf("host %s\n", hostRegistered_ ? "on" : "off");
        } else if (lastService_.isEmpty()) {
            return;
        } else if (words.front() == QLatin1String("menu")) {
            // The item's Menu property gives the dbusmenu object path; if the property read fails,
            // the path is empty.
            const QString path =
                itemProperty(connection, QStringLiteral("Menu")).variant().value<QDBusObjectPath>().path();
            QString out = QStringLiteral("menu ") + path + QLatin1Char(':');
            QDBusMessage layout = QDBusMessage::createMethodCall(
                lastService_, path, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
            // GetLayout from the root id 0, with unlimited depth and all properties; the reply is
            // the revision and then the layout, a structure of id, properties and child variants.
            layout << 0 << -1 << QStringList();
            const QDBusMessage reply = connection.call(layout);
            if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2) {
                const QDBusArgument root = reply.arguments()[1].value<QDBusArgument>();
                int id = 0;
                QVariantMap properties;
                root.beginStructure();
                // The root's own id and properties are read only to get at its children, then
                // overwritten by each child's.
                root >> id >> properties;
                root.beginArray();
                // Only top-level entries are printed; each entry's own children are read and
                // dropped so the argument moves on.
                while (!root.atEnd()) {
                    QDBusVariant wrapped;
                    root >> wrapped;
                    const QDBusArgument child = wrapped.variant().value<QDBusArgument>();
                    child.beginStructure();
                    child >> id >> properties;
                    child.beginArray();
                    while (!child.atEnd()) {
                        child >> wrapped;
                    }
                    child.endArray();
                    child.endStructure();
                    const bool separator = properties.value(QStringLiteral("type")) == QStringLiteral("separator");
                    // Each entry adds " <id> <label>,", e.g. " 3 Quit," or " 4 ---," for a
                    // separator; the last comma stays.
                    out += QStringLiteral(" %1 %2,").arg(id).arg(
                        separator ? QStringLiteral("---") : properties.value(QStringLiteral("label")).toString());
                }
                root.endArray();
                root.endStructure();
            }
            std::printf("%s\n", qPrintable(out));
        } else if (words.front() == QLatin1String("click") && words.size() == 2) {
            const QString path =
                itemProperty(connection, QStringLiteral("Menu")).variant().value<QDBusObjectPath>().path();
            QDBusMessage click = QDBusMessage::createMethodCall(
                lastService_, path, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
            // Event(id, "clicked", data 0, timestamp 0), sent without waiting for a reply; a word
            // that is not a number becomes id 0.
            click << words[1].toInt() << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0U;
            connection.call(click, QDBus::NoBlock);
        } else if (words.front() == QLatin1String("activate") && words.size() == 3) {
            QDBusMessage press =
                QDBusMessage::createMethodCall(lastService_, lastPath_, itemInterface, QStringLiteral("Activate"));
            // Coordinates that are not numbers become 0 through toInt.
            press << words[1].toInt() << words[2].toInt();
            connection.call(press, QDBus::NoBlock);
        } else if (words.front() == QLatin1String("icon")) {
            QString out = QStringLiteral("icon");
            // IconPixmap is an array of width, height and ARGB bytes per image.
            const QDBusArgument pixmaps =
                itemProperty(connection, QStringLiteral("IconPixmap")).variant().value<QDBusArgument>();
            pixmaps.beginArray();
            while (!pixmaps.atEnd()) {
                int width = 0;
                int height = 0;
                QByteArray argb;
                pixmaps.beginStructure();
                pixmaps >> width >> height >> argb;
                pixmaps.endStructure();
                int drawn = 0;
                // Steps four bytes at a time and counts pixels whose alpha byte is nonzero; a
                // trailing partial pixel is ignored, so a fully opaque 16x16 image prints
                // "16x16:256".
                for (qsizetype pixel = 0; pixel + 3 < argb.size(); pixel += 4) {
                    drawn += argb[pixel] != 0 ? 1 : 0; // network byte order: alpha first
                }
                out += QStringLiteral(" %1x%2:%3").arg(width).arg(height).arg(drawn);
            }
            pixmaps.endArray();
            std::printf("%s\n", qPrintable(out));
        } else if (words.front() == QLatin1String("tooltip")) {
            const QDBusArgument toolTip =
                itemProperty(connection, QStringLiteral("ToolTip")).variant().value<QDBusArgument>();
            // ToolTip is a structure of icon name, pixmaps, title and text; the pixmaps are read
            // only to reach the title.
            QString iconName;
            QString title;
            QString text;
            toolTip.beginStructure();
            toolTip >> iconName;
            toolTip.beginArray();
            while (!toolTip.atEnd()) {
                int width = 0;
                int height = 0;
                QByteArray argb;
                toolTip.beginStructure();
                toolTip >> width >> height >> argb;
                toolTip.endStructure();
            }
            toolTip.endArray();
            toolTip >> title >> text;
            toolTip.endStructure();
            // Newlines in the description become '/', so "CPU 10%\nRAM" prints as "CPU 10%/RAM".
            std::printf("tooltip %s|%s\n", qPrintable(title),
                        qPrintable(text.replace(QLatin1Char('\n'), QLatin1Char('/'))));
        }
        std::fflush(stdout);
    }

private:
    // A Properties.Get on the last item; an error or empty reply yields a default QDBusVariant, so
    // callers see an empty value rather than an error.
    QDBusVariant itemProperty(const QDBusConnection& connection, const QString& name) const
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            lastService_, lastPath_, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << itemInterface << name;
        const QDBusMessage reply = connection.call(get);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return {};
        }
        return reply.arguments().front().value<QDBusVariant>();
    }

    QVariant property(const QString& name) const
    {
        // Any name other than these two, RegisteredStatusNotifierItems included, gets the items
        // list.
        if (name == QLatin1String("IsStatusNotifierHostRegistered")) {
            return hostRegistered_;
        }
        if (name == QLatin1String("ProtocolVersion")) {
            return 0;
        }
        return items_;
    }

    // Starts from the --no-host switch and then follows the "host on|off" commands.
    bool hostRegistered_;
    QStringList items_;
    QString lastService_;
    QString lastPath_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    auto bus = QDBusConnection::sessionBus();
    // --no-host may appear anywhere among the arguments.
    Watcher watcher(!QCoreApplication::arguments().contains(QStringLiteral("--no-host")));
    // The object is registered before the name is claimed, so the first call that arrives by name
    // finds it; if either step fails the program exits with 1.
    if (!bus.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), &watcher) ||
        !bus.registerService(watcherInterface)) {
        std::fputs("status notifier watcher: cannot serve on the session bus\n", stderr);
        return 1;
    }
    // Holds bytes read but not yet ended by a newline; only complete lines run as commands, so a
    // last line without a newline never does.
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0) {
            // At end of input or on a read error the notifier is switched off so it stops firing,
            // while the bus keeps being served.
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, read);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            watcher.command(QString::fromUtf8(pending.left(end)), bus);
            pending.remove(0, end + 1);
        }
    });
    // Printed once the watcher is on the bus, so the test knows it may start the agent.
    std::puts("watching");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
