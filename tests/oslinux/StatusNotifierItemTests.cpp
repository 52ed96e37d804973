// The agent's StatusNotifierItem under a flood of presses from another client of
// the session bus: one press waits for the main loop, the rest are taken into it,
// and the item's properties are read as ever.

#include "oslinux/desktop/StatusNotifierItem.h"
#include "oslinux/dispatch/VirtualDispatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <vector>

namespace vantrel::os {
namespace {

// Sends presses calls of member from the host's connection without waiting for
// their replies, then reads the item's title: the bus keeps one sender's calls
// in order, so once the title has come back every press has reached the item.
QDBusMessage floodThenReadTitle(QDBusConnection& host, const char* member, int presses)
{
    const QString service = QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    const QString path = QStringLiteral("/StatusNotifierItem");
    for (int press = 0; press < presses; ++press) {
        auto call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.kde.StatusNotifierItem"),
                                                   QString::fromLatin1(member));
        call << press << 2 * press;
        host.send(call);
    }
    auto read = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                               QStringLiteral("Get"));
    read << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Title");
    QDBusPendingCall reply = host.asyncCall(read, 60000);
    QDeadlineTimer deadline(60000);
    while (!reply.isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    reply.waitForFinished();
    return reply.reply();
}

TEST(StatusNotifierItem, AFloodOfPressesQueuesOnePressOfEachKindAndReadsStayAnswered)
{
    int argc = 1;
    char name[] = "status_notifier_item_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "no session bus (the test run starts one)";
    }
    dispatch::VirtualDispatcher dispatcher;
    dispatch::ScopedDispatcher installed(dispatcher);
    std::vector<StatusNotifierActivation> passed;
    const StatusNotifierItem item(
        QStringLiteral("vantrelmenu"), QStringLiteral("VantrelMenu"),
        [&passed](const StatusNotifierActivation& activation) { passed.push_back(activation); }, StatusNotifierMenu{},
        {}, {});
    ASSERT_TRUE(item.exported());
    auto host = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("flooding-host"));
    ASSERT_TRUE(host.isConnected());

    struct Flood {
        const char* member;
        StatusNotifierActivation::Kind kind;
    };
    for (const auto& [member, kind] : {Flood{"Activate", StatusNotifierActivation::Kind::primary},
                                       Flood{"ContextMenu", StatusNotifierActivation::Kind::context}}) {
        SCOPED_TRACE(member);
        passed.clear();
        constexpr int presses = 1000;
        const auto title = floodThenReadTitle(host, member, presses);
        ASSERT_EQ(title.type(), QDBusMessage::ReplyMessage) << title.errorMessage().toStdString();
        EXPECT_EQ(title.arguments().value(0).value<QDBusVariant>().variant().toString(), QStringLiteral("VantrelMenu"));
        EXPECT_TRUE(passed.empty()) << passed.size() << " presses handed on during the flood";
        EXPECT_EQ(dispatcher.pendingCount(), 1u) << "queued for the main loop";
        dispatcher.runUntilIdle();
        ASSERT_EQ(passed.size(), 1u);
        EXPECT_EQ(passed.front().kind, kind);
        EXPECT_EQ(passed.front().x, presses - 1);
        EXPECT_EQ(passed.front().y, 2 * (presses - 1));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("flooding-host"));
}

} // namespace
} // namespace vantrel::os
