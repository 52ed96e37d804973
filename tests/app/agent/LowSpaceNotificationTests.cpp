// The low-space reminder against a stand-in notification server that owns
// org.freedesktop.Notifications on the test run's session bus.

#include "app/agent/LowSpaceNotification.h"
#include "support/QtTestApplication.h"
#include "support/RecordingWorkspace.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {

// The arguments of one Notify call, kept so the test can check what the reminder showed.
struct ReceivedNotification {
    QString applicationName;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

// Exported on the bus with ExportAllSlots, so both public slots answer as methods of the
// notification interface named in the class info. emitSignal lets the test send ActionInvoked and
// NotificationClosed as the server would.
class StandInNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Keeps its own connection, the one that registers the service name, so the signals it sends
    // come from that name's owner.
    explicit StandInNotificationServer(QDBusConnection bus) : bus_(std::move(bus)) {}

    // One entry per Notify call, in arrival order; the test waits on its size.
    std::vector<ReceivedNotification> received;

    // Arguments go out in D-Bus order, such as {identifier, action key} or {identifier, reason}.
    void emitSignal(const char* member, const QVariantList& arguments)
    {
        auto signal =
            QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), QString::fromLatin1(member));
        signal.setArguments(arguments);
        bus_.send(signal);
    }

public slots:
    // Parameters follow Notify's order: app name, replaced identifier, icon, summary, body,
    // actions, hints, timeout; the unused ones are unnamed.
    uint Notify(const QString& applicationName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int)
    {
        received.push_back({applicationName, summary, body, actions, hints});
        // The first call returns 41, the second 42, and so on; the test answers 41 and later
        // checks received.size() against identifier - 40.
        return static_cast<uint>(received.size()) + 40;
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

private:
    QDBusConnection bus_;
};

namespace {

// What the reminder reports and opens, in order.
using testing::RecordingWorkspace;

// Runs the event loop until done() holds or a generous deadline passes.
bool processUntil(const std::function<bool()>& done)
{
    // Five seconds.
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        // Waits up to 50 ms for events per turn, so the loop sleeps instead of spinning and
        // re-checks done() in between.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    // A timeout returns false, so ASSERT_TRUE fails instead of the test going on.
    return done();
}

// Lets signals already sent arrive.
void settle()
{
    // A blocking round trip to the bus daemon, followed by processEvents, gives signals sent
    // earlier a chance to be read and dispatched.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    QCoreApplication::processEvents();
}

TEST(LowSpaceNotification, ShowsFreeSpaceAndActionsAndReportsEachOutcomeUnderItsOwnName)
{
    testing::qtApplication();
    // Skips rather than fails where no session bus exists.
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "no session bus (the test run starts one)";
    }
    // A second, named connection to the same bus, so the service name is owned apart from the
    // default session connection.
    auto serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in"));
    StandInNotificationServer server(serverBus);
    // Both steps must succeed. On failure the named connection is dropped before skipping, so no
    // later test finds it.
    if (!serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                  QDBusConnection::ExportAllSlots) ||
        !serverBus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
        GTEST_SKIP() << "another notification server owns the name";
    }

    os::DesktopNotifications notifications;
    std::vector<std::string> log;
    RecordingWorkspace workspace(log);
    // Logs each event as "event <name> [<info>]"; the third argument is ignored.
    const panel::UsageEventReport report = [&log](std::string_view event, std::string_view info, std::string_view) {
        log.push_back("event " + std::string(event) + " [" + std::string(info) + "]");
    };
    // Counts opens of the junk-scan link in the shared log.
    const auto opened = [&log] { return std::count(log.begin(), log.end(), "open cvsvtl://run?junkscan"); };
    // 100 GB total and 3.21 GB available, expected in the body as "3.21 GB free of 100 GB".
    const os::FileSystemFigures drive{100'000'000'000, 3'210'000'000};
    showLowSpaceNotification(notifications, drive, report, workspace);
    // Notify arrives asynchronously, so wait for exactly one call.
    ASSERT_TRUE(processUntil([&] { return server.received.size() == 1; }));
    const auto& shown = server.received.front();
    EXPECT_EQ(shown.applicationName, QStringLiteral("VantrelMenu"));
    EXPECT_TRUE(shown.body.contains(QStringLiteral("3.21 GB free of 100 GB"))) << shown.body.toStdString();
    EXPECT_EQ(shown.actions, (QStringList{QStringLiteral("clean-junk-files"), QStringLiteral("Clean junk files"),
                                          QStringLiteral("not-now"), QStringLiteral("Not now")}));
    EXPECT_EQ(shown.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("com.corvish.vantrelmenu"));
    // The server's answer to the show comes back on its own.
    ASSERT_TRUE(processUntil([&] { return notifications.isShowing() && !log.empty(); }));
    // The show is reported once the server's reply arrives, before any action is answered.
    EXPECT_EQ(log, (std::vector<std::string>{"event LowSpaceReminder:Show []"}));

    // Another program's notification answered: not ours.
    server.emitSignal("ActionInvoked", {7u, QStringLiteral("clean-junk-files")});
    server.emitSignal("NotificationClosed", {7u, 2u});
    settle();
    EXPECT_EQ(opened(), 0);
    EXPECT_TRUE(notifications.isShowing());

    // Ours: the action, then the close that servers send after it; one junk
    // scan, reported as the reminder's, not as the dashboard's storage button.
    server.emitSignal("ActionInvoked", {41u, QStringLiteral("clean-junk-files")});
    server.emitSignal("NotificationClosed", {41u, 2u});
    ASSERT_TRUE(processUntil([&] { return opened() == 1; }));
    // Lets the close that follows the action be handled too, so the log check shows it adds no
    // NotNow entry.
    settle();
    EXPECT_EQ(log,
              (std::vector<std::string>{"event LowSpaceReminder:Show []", "event LowSpaceReminder:CleanJunkFiles []",
                                        "open cvsvtl://run?junkscan"}));
    EXPECT_FALSE(notifications.isShowing());

    // "Not now", and a close without an action, only close it.
    struct Dismissal {
        const char* signal;
        QVariant argument;
        const char* reported;
    };
    // Starts at the identifier already used and goes up before each show, so the shows get 42 and
    // 43, matching the server's count plus 40.
    uint identifier = 41;
    for (const auto& dismissal :
         {Dismissal{"ActionInvoked", QStringLiteral("not-now"), "event LowSpaceReminder:NotNow []"},
          Dismissal{"NotificationClosed", 1u, "event LowSpaceReminder:NotNow [closed]"}}) {
        SCOPED_TRACE(dismissal.signal);
        log.clear();
        ++identifier;
        showLowSpaceNotification(notifications, drive, report, workspace);
        ASSERT_TRUE(processUntil(
            [&] { return server.received.size() == identifier - 40 && notifications.isShowing() && !log.empty(); }));
        server.emitSignal(dismissal.signal, {identifier, dismissal.argument});
        ASSERT_TRUE(processUntil([&] { return !notifications.isShowing(); }));
        settle();
        // Each row yields just its Show and its own NotNow line; a close without an action carries
        // the info "closed".
        EXPECT_EQ(log, (std::vector<std::string>{"event LowSpaceReminder:Show []", dismissal.reported}));
    }

    // Undoes the setup in reverse, releasing the service name for any later test.
    serverBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    serverBus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
}

} // namespace
} // namespace vantrel

#include "LowSpaceNotificationTests.moc"
