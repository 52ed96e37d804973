// The tray's menu as hosts read it over the session bus (com.canonical.dbusmenu),
// the choice between a StatusNotifierItem host and the XEmbed tray, and
// presses that arrive faster than the agent toggles.

#include "app/agent/AppDelegate.h"
#include "app/agent/StatusItem.h"
#include "oslinux/desktop/DBusMenu.h"
#include "oslinux/dispatch/VirtualDispatcher.h"
#include "support/QtTestApplication.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Interface name used both as the D-Bus interface of menu calls and as the first argument of
// Properties.Get, so properties are read from the same interface the calls go to.
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");

// A host's view of one menu node: id, label (or "---" for a separator) and children.
struct Node {
    int id = 0;
    // For the root (id 0) this holds the children-display property instead of a label, as readNode
    // sets it.
    QString label;
    std::vector<Node> children;
};

// Unpacks one (id, properties, children) structure and recurses into each child. Every child
// arrives wrapped in a D-Bus variant that holds another structure of the same shape, so the
// variant is unwrapped before descending. The begin and end calls pair in this order to match the
// nesting of the reply.
Node readNode(const QDBusArgument& argument)
{
    Node node;
    QVariantMap properties;
    argument.beginStructure();
    argument >> node.id >> properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        node.children.push_back(readNode(child.variant().value<QDBusArgument>()));
    }
    argument.endArray();
    argument.endStructure();
    // A separator is known only by its type property, so its label becomes "---". Any other node
    // shows its label, which is empty when the property is absent.
    node.label = properties.value(QStringLiteral("type")).toString() == QLatin1String("separator")
                     ? QStringLiteral("---")
                     : properties.value(QStringLiteral("label")).toString();
    // The root has no label of its own. Its children-display value is kept instead, and the first
    // test expects it to be "submenu".
    if (node.id == 0) {
        node.label = properties.value(QStringLiteral("children-display")).toString();
    }
    return node;
}

// Flattens only the direct children into "id label" strings, so a separator with id 2 gives "2
// ---". A whole level can then be compared with one EXPECT_EQ, and grandchildren are left out.
std::vector<std::string> labels(const Node& node)
{
    std::vector<std::string> out;
    for (const Node& child : node.children) {
        out.push_back(std::to_string(child.id) + " " + child.label.toStdString());
    }
    return out;
}

// Calls the menu from a connection of its own, as a host does, and runs the
// event loop until the answer is there.
class Host {
public:
    // The destructor disconnects by the same "menu-host" name, so the two names must stay equal.
    Host() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("menu-host"))) {}
    ~Host() { QDBusConnection::disconnectFromBus(QStringLiteral("menu-host")); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    QDBusMessage call(const QString& interface, const QString& member, const QVariantList& arguments)
    {
        // Targets the unique name of the default session connection, where the menu under test is
        // exported at /MenuBar.
        QDBusMessage message = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                              QStringLiteral("/MenuBar"), interface, member);
        message.setArguments(arguments);
        // The exported menu answers on this same thread. The loop must therefore keep processing
        // events while waiting, because a blocking call would wait for an answer this thread could
        // never produce.
        QDBusPendingCallWatcher watcher(bus_.asyncCall(message));
        // After 5 s the loop stops and the unfinished reply is returned, so a call that hangs
        // fails the checks instead of hanging the run.
        QDeadlineTimer deadline(5000);
        while (!watcher.isFinished() && !deadline.hasExpired()) {
            // Sleeps until an event arrives, but for at most 50 ms, so the deadline is rechecked
            // regularly.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        }
        return watcher.reply();
    }

    QDBusMessage menu(const QString& member, const QVariantList& arguments)
    {
        return call(menuInterface, member, arguments);
    }

    Node layout()
    {
        // Parent 0 with depth -1 asks for the whole tree from the root, and the empty list asks
        // for every property.
        const QDBusMessage reply = menu(QStringLiteral("GetLayout"), {0, -1, QStringList()});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // A failed call carries no (revision, layout) pair. An empty Node is returned so later
        // comparisons fail instead of indexing past the arguments.
        if (reply.arguments().size() != 2) {
            return {};
        }
        // The revision is kept so a test can see it grow after the menu changes.
        revision = reply.arguments()[0].toUInt();
        return readNode(reply.arguments()[1].value<QDBusArgument>());
    }

    QVariant property(const char* name)
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {menuInterface, QString::fromLatin1(name)});
        // Properties.Get wraps the value in a variant, which is unwrapped here. An error reply has
        // no arguments and yields a null QVariant.
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().front().value<QDBusVariant>().variant();
    }

    // Revision from the latest successful layout() call, and 0 until one succeeds.
    uint revision = 0;

private:
    QDBusConnection bus_;
};

} // namespace

// One entry of an EventGroup call. Its fields are written and read in the order (id, event id,
// data, timestamp) by the two operators below.
struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

// Writes the four fields as one D-Bus structure. qDBusRegisterMetaType needs both this operator
// and the reading one, even though only this one is used when sending.
QDBusArgument& operator<<(QDBusArgument& argument, const MenuEvent& event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

} // namespace vantrel

// Declared at global scope so that QVariant::fromValue can hold MenuEvent lists once they are
// registered.
Q_DECLARE_METATYPE(vantrel::MenuEvent)

namespace vantrel {

TEST(TrayMenu, HostsReadTheEntriesInOrderAndAClickRunsItsEntryOnceAnswered)
{
    testing::qtApplication();
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "no session bus (the test run starts one)";
    }
    // While `installed` lives, deferred work goes to this dispatcher, so the test decides when a
    // click runs by calling runUntilIdle.
    dispatch::VirtualDispatcher dispatcher;
    dispatch::ScopedDispatcher installed(dispatcher);
    std::vector<int> clicked;
    QString quitTitle = QStringLiteral("Quit");
    // The provider captures quitTitle by reference. A rebuild after quitTitle changes therefore
    // sees the new title, which the AboutToShow checks below rely on.
    os::DBusMenu menu(
        QDBusConnection::sessionBus(), QStringLiteral("/MenuBar"),
        [&] {
            auto entries = AppDelegate::trayMenuEntries();
            entries.back().label = quitTitle;
            return entries;
        },
        [&](int id) { clicked.push_back(id); });
    ASSERT_TRUE(menu.exported());
    Host host;

    Node root = host.layout();
    EXPECT_EQ(root.label, QStringLiteral("submenu"));
    // Ids are expected to follow entry order from 1, so entry index i gets id i+1; for example,
    // trayMenuEntries()[2] becomes "3 …". Separators show as "---".
    const std::vector<std::string> expected{"1 VantrelMenu",
                                            "2 ---",
                                            "3 " + AppDelegate::trayMenuEntries()[2].label.toStdString(),
                                            "4 " + AppDelegate::trayMenuEntries()[3].label.toStdString(),
                                            "5 ---",
                                            "6 " + AppDelegate::trayMenuEntries()[5].label.toStdString(),
                                            "7 ---",
                                            "8 Quit"};
    EXPECT_EQ(labels(root), expected);
    // Fixed values a host reads before showing the menu: version 3, status normal, left-to-right
    // text.
    EXPECT_EQ(host.property("Version").toUInt(), 3U);
    EXPECT_EQ(host.property("Status").toString(), QStringLiteral("normal"));
    EXPECT_EQ(host.property("TextDirection").toString(), QStringLiteral("ltr"));

    // Nothing changed: no update needed. A title that changed (another
    // interface language) is read at the next opening, under a new revision.
    QDBusMessage reply = host.menu(QStringLiteral("AboutToShow"), {0});
    // AboutToShow answers with a single boolean that says whether the host must fetch the layout
    // again.
    ASSERT_EQ(reply.arguments().size(), 1);
    EXPECT_FALSE(reply.arguments().front().toBool());
    // Revision from before the change, to compare with the one after the next layout read.
    const uint before = host.revision;
    quitTitle = QStringLiteral("Esci");
    reply = host.menu(QStringLiteral("AboutToShow"), {0});
    ASSERT_EQ(reply.arguments().size(), 1);
    EXPECT_TRUE(reply.arguments().front().toBool());
    root = host.layout();
    EXPECT_GT(host.revision, before);
    EXPECT_EQ(labels(root).back(), "8 Esci");

    // Asks only for the label of an entry and a separator. Only the reply's type is checked, not
    // its content.
    reply = host.menu(QStringLiteral("GetGroupProperties"),
                      {QVariant::fromValue(QList<int>{8, 2}), QStringList{QStringLiteral("label")}});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();

    // A click is answered first and run after: Quit ends the event loop.
    reply =
        host.menu(QStringLiteral("Event"), {8, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0U});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    // The reply has already arrived, but the click has not run yet. It waits on the dispatcher
    // until runUntilIdle.
    EXPECT_TRUE(clicked.empty());
    dispatcher.runUntilIdle();
    EXPECT_EQ(clicked, std::vector<int>{8});

    // Only "clicked" on an entry that can be chosen runs anything; an unknown
    // id is refused.
    for (const auto& [id, event] :
         std::vector<std::pair<int, const char*>>{{2, "clicked"}, {3, "hovered"}, {0, "opened"}}) {
        reply = host.menu(QStringLiteral("Event"),
                          {id, QString::fromLatin1(event), QVariant::fromValue(QDBusVariant(0)), 0U});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << id << " " << event;
    }
    // Id 99 is not in the menu, so the call gets an error reply.
    reply =
        host.menu(QStringLiteral("Event"), {99, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0U});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    // Runs anything the events above may have queued. `clicked` must still hold only the earlier
    // 8.
    dispatcher.runUntilIdle();
    EXPECT_EQ(clicked, std::vector<int>{8});
}

TEST(TrayMenu, AnEventGroupRunsTheKnownEntriesAndNamesTheUnknownOnes)
{
    testing::qtApplication();
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "no session bus (the test run starts one)";
    }
    dispatch::VirtualDispatcher dispatcher;
    dispatch::ScopedDispatcher installed(dispatcher);
    std::vector<int> clicked;
    // The provider here is a plain function, so the entries stay the same for the whole test.
    os::DBusMenu menu(QDBusConnection::sessionBus(), QStringLiteral("/MenuBar"), &AppDelegate::trayMenuEntries,
                      [&](int id) { clicked.push_back(id); });
    ASSERT_TRUE(menu.exported());
    Host host;

    // Both the struct and the list type must be registered before a QList<MenuEvent> can be
    // marshalled as the EventGroup argument.
    qDBusRegisterMetaType<MenuEvent>();
    qDBusRegisterMetaType<QList<MenuEvent>>();
    // Ids 6 and 3 exist and 42 does not. Only the click on 6 should run, because the hover on 3
    // runs nothing.
    const QList<MenuEvent> events{{6, QStringLiteral("clicked"), QDBusVariant(0), 0U},
                                  {42, QStringLiteral("clicked"), QDBusVariant(0), 0U},
                                  {3, QStringLiteral("hovered"), QDBusVariant(0), 0U}};
    QDBusMessage reply = host.menu(QStringLiteral("EventGroup"), {QVariant::fromValue(events)});
    ASSERT_EQ(reply.arguments().size(), 1) << reply.errorMessage().toStdString();
    // EventGroup answers with the ids it did not know, here only 42.
    EXPECT_EQ(qdbus_cast<QList<int>>(reply.arguments()[0]), QList<int>{42});
    dispatcher.runUntilIdle();
    EXPECT_EQ(clicked, std::vector<int>{6});

    // Root 0 and entry 3 are known and 42 is not. The second reply argument lists the unknown ids;
    // the first is not checked here.
    reply = host.menu(QStringLiteral("AboutToShowGroup"), {QVariant::fromValue(QList<int>{0, 3, 42})});
    ASSERT_EQ(reply.arguments().size(), 2) << reply.errorMessage().toStdString();
    EXPECT_EQ(qdbus_cast<QList<int>>(reply.arguments()[1]), QList<int>{42});
}

// A host's watcher in the test process, on a connection of its own.
// Declared before the watcher, so that the watcher's connection ends after it.
struct WatcherConnection {
    WatcherConnection() = default;
    WatcherConnection(const WatcherConnection&) = delete;
    WatcherConnection& operator=(const WatcherConnection&) = delete;
    // Disconnects by the name the watcher's constructor connects with, so the two names must stay
    // equal.
    ~WatcherConnection() { QDBusConnection::disconnectFromBus(QStringLiteral("watcher")); }
};

// Exports a watcher at /StatusNotifierWatcher with a host-registered property, a registration slot
// and the two host signals. A StatusItem can then see a watcher appear or go, and a host come or
// leave.
class StandInWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)

public:
    // Registering the object does not claim the well-known name. start() does that separately, so
    // a test can skip when claiming fails.
    explicit StandInWatcher(bool hostRegistered)
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("watcher"))),
          hostRegistered_(hostRegistered)
    {
        bus_.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties);
    }
    // The connection ends after the object is gone (WatcherConnection): ended
    // first, its thread reaches for the object while the object goes.
    ~StandInWatcher() override { bus_.unregisterObject(QStringLiteral("/StatusNotifierWatcher")); }
    StandInWatcher(const StandInWatcher&) = delete;
    StandInWatcher& operator=(const StandInWatcher&) = delete;

    // Fails when another connection already owns the watcher name.
    bool start() { return bus_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")); }
    // Releasing the name makes the watcher disappear from the bus while the object stays
    // registered and its host property is unchanged.
    void stop() { bus_.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")); }
    bool hostRegistered() const { return hostRegistered_; }
    // The property is set before the signal is emitted, so a listener that reads it when the
    // signal arrives sees the new value.
    void setHostRegistered(bool registered)
    {
        hostRegistered_ = registered;
        if (registered) {
            emit StatusNotifierHostRegistered();
        } else {
            emit StatusNotifierHostUnregistered();
        }
    }

    // Counts the calls to RegisterStatusNotifierItem. The test expects one each time a host or
    // watcher appears: 1, then 2, then 3.
    int registrations = 0;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString&) { ++registrations; }

Q_SIGNALS:
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    QDBusConnection bus_;
    bool hostRegistered_;
};

// The same wait as Host::call, but for any condition. It processes events for at most 5 s and
// returns the condition's final value, so a timeout reads as false.
bool processEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return done();
}

TEST(StatusItemHosts, TheItemGoesToAHostOnlyWhileOneIsRegisteredAndTheXEmbedTrayHoldsTheIconOtherwise)
{
    testing::qtApplication();
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "no session bus (the test run starts one)";
    }
    const WatcherConnection connection;
    StandInWatcher watcher(false); // kded5 on a desktop without a KDE panel
    if (!watcher.start()) {
        GTEST_SKIP() << "another watcher owns the name";
    }
    // The test expects this item to prefer a registered StatusNotifier host and to fall back to
    // the XEmbed tray when there is none.
    StatusItem item(StatusItem::Hosts::statusNotifierFirst);
    item.show();
    using Holder = StatusItem::Holder;
    EXPECT_TRUE(processEventsUntil([&] { return item.holder() == Holder::embeddingTray; }))
        << "a watcher without a host";
    // Without a host, the item must not register with the watcher at all.
    EXPECT_EQ(watcher.registrations, 0);

    watcher.setHostRegistered(true);
    EXPECT_TRUE(processEventsUntil([&] { return item.holder() == Holder::statusNotifierHost; })) << "a host registered";
    EXPECT_EQ(watcher.registrations, 1);

    watcher.setHostRegistered(false);
    EXPECT_TRUE(processEventsUntil([&] { return item.holder() == Holder::embeddingTray; })) << "the host went";

    watcher.setHostRegistered(true);
    EXPECT_TRUE(processEventsUntil([&] { return item.holder() == Holder::statusNotifierHost; })) << "a host came back";
    // The count reaches 2 because the item registers again each time a host comes back.
    EXPECT_EQ(watcher.registrations, 2);

    // Releasing the name alone, with the host property still true, must move the icon back to the
    // tray.
    watcher.stop();
    EXPECT_TRUE(processEventsUntil([&] { return item.holder() == Holder::embeddingTray; })) << "the watcher went";
    ASSERT_TRUE(watcher.start());
    EXPECT_TRUE(processEventsUntil([&] { return item.holder() == Holder::statusNotifierHost; }))
        << "a watcher came again";
    // A watcher that appears again gets a fresh registration, so the count is 3 in all.
    EXPECT_EQ(watcher.registrations, 3);
}

TEST(StatusItemHosts, GnomeShellsHostIsDeclinedOnlyWhereItsXEmbedTrayRuns)
{
    using Answer = os::StatusNotifierItem::HostAnswer;
    // Host name (nullopt when unknown), whether an XEmbed tray is running, whether the item may
    // still wait, and the expected answer.
    struct Case {
        std::optional<std::string> host;
        bool embeddingTray;
        bool mayWait;
        Answer answer;
    };
    // Only the first host name is ever declined or delayed. It is declined whenever its tray runs.
    // With no tray, it is asked again soon while waiting is allowed and taken once it is not.
    // Every other host, including an unknown one, is taken.
    const std::vector<Case> cases{
        {"gnome-shell", true, true, Answer::decline},
        {"gnome-shell", true, false, Answer::decline},
        {"gnome-shell", false, true, Answer::askAgainSoon}, // XWayland and its tray still starting
        {"gnome-shell", false, false, Answer::take},
        {"plasmashell", true, true, Answer::take},
        {"kded5", true, true, Answer::take},
        {"waybar", false, true, Answer::take},
        {std::nullopt, true, true, Answer::take},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusItem::statusNotifierHostAnswer(c.host, c.embeddingTray, c.mayWait), c.answer)
            << c.host.value_or("(unknown)") << " tray " << c.embeddingTray << " may wait " << c.mayWait;
    }
}

TEST(AppDelegate, PressesArrivingBeforeTheToggleRunsToggleOnce)
{
    testing::qtApplication();
    dispatch::VirtualDispatcher dispatcher;
    dispatch::ScopedDispatcher installed(dispatcher);
    // Appearances minus disappearances of the panel. A final 0 means every showing was matched by
    // a hiding.
    int appearances = 0;
    // Reports showing and hiding through the shared counter and gives a view fixed at 200 by 100.
    class Panel final : public plinth::PlinthViewController {
    public:
        explicit Panel(int& appearances) : appearances_(appearances) {}
        void viewWillAppear() override { ++appearances_; }
        void viewWillDisappear() override { --appearances_; }

    protected:
        std::unique_ptr<QWidget> loadView() override
        {
            auto view = std::make_unique<QWidget>();
            view->setFixedSize(200, 100);
            return view;
        }

    private:
        int& appearances_;
    };
    AppDelegate delegate([&] { return std::make_unique<Panel>(appearances); },
                         AppDelegate::Desktop{.statusItemHosts = StatusItem::Hosts::embeddingTrayOnly});
    delegate.applicationDidFinishLaunching();
    const StatusItemActivation press{StatusItemActivation::Kind::primary, QPoint(700, 12)};
    // A thousand presses arrive before the dispatcher has run anything.
    for (int flood = 0; flood < 1000; ++flood) {
        delegate.statusItemActivated(press);
    }
    EXPECT_EQ(dispatcher.pendingCount(), 1U) << "one toggle waits, whatever the number of presses";
    dispatcher.runUntilIdle();
    EXPECT_TRUE(delegate.statusButtonPopover().isShown());
    // Two more presses before running still make a single toggle, which hides the popover shown
    // above.
    delegate.statusItemActivated(press);
    delegate.statusItemActivated(press);
    dispatcher.runUntilIdle();
    EXPECT_FALSE(delegate.statusButtonPopover().isShown()) << "the next round of presses toggles once more";
    EXPECT_EQ(appearances, 0);
}

} // namespace vantrel

#include "TrayMenuAndHostTests.moc"
