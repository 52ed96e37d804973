/*
 * Sends desktop notifications over the session bus and reports how each one ends.
 * DesktopNotifications hands every call to a Listener, which builds the Notify call, sends it
 * without waiting and keeps three things: the server's id, the id to replace, and the outcome
 * callback still owed. The Listener subscribes to the server's ActionInvoked and
 * NotificationClosed signals just before each call. It drops them once its own id is answered or
 * the call fails, so broadcast signals reach it only while one of its notifications is out.
 */
#include "oslinux/desktop/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace vantrel::os {
namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// The server chooses how long to show it.
constexpr int serverDefaultTimeout = -1;

} // namespace

class DesktopNotifications::Listener : public QObject {
    Q_OBJECT
public:
    // Removes the bus subscriptions while the slots they point at still exist.
    ~Listener() override { unsubscribe(); }

    void show(const DesktopNotification& notification, std::function<void(bool)> shown, NotificationOutcome outcome)
    {
        auto bus = QDBusConnection::sessionBus();
        // Without a bus the notification is reported as not taken, and any earlier outcome_ is
        // kept, so isShowing keeps its previous value.
        if (!bus.isConnected()) {
            if (shown) {
                shown(false);
            }
            return;
        }
        // Notify takes a flat list, so pairs are laid out key, label, key, label;
        // {("open","Open"),("later","Later")} becomes [open, Open, later, Later].
        QStringList actions;
        for (const auto& [key, label] : notification.actions) {
            actions << QString::fromStdString(key) << QString::fromStdString(label);
        }
        QVariantMap hints;
        if (!notification.desktopEntry.empty()) {
            hints.insert(QStringLiteral("desktop-entry"), QString::fromStdString(notification.desktopEntry));
        }
        auto call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
        // replacing_ is 0 for a new notification, or the id of our last one still out, which the
        // server then replaces instead of adding another.
        call << QString::fromStdString(notification.applicationName) << replacing_
             << QString::fromStdString(notification.iconName) << QString::fromStdString(notification.summary)
             << QString::fromStdString(notification.body) << actions << hints << serverDefaultTimeout;
        // Subscribed before the call, so that an answer cannot overtake the reply.
        subscribe();
        // An outcome still owed for an earlier notification is dropped here and never runs.
        outcome_ = std::move(outcome);
        // Parented to the listener, so a watcher whose reply never comes is deleted with it.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, shown = std::move(shown)](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    // The server's id becomes both the id incoming signals are matched against and
                    // the id the next show replaces.
                    const QDBusPendingReply<uint> reply = *finished;
                    const bool taken = !reply.isError();
                    if (taken) {
                        id_ = reply.value();
                        replacing_ = id_;
                    } else {
                        // On failure nothing is owed any more: the signals are dropped and
                        // isShowing turns false.
                        unsubscribe();
                        outcome_ = nullptr;
                    }
                    if (shown) {
                        shown(taken);
                    }
                });
    }

    bool showing() const { return static_cast<bool>(outcome_); }

public slots:
    void actionInvoked(uint id, const QString& key)
    {
        // A signal for another application's notification, or one arriving while id_ is 0, is
        // ignored.
        if (id == id_ && id_ != 0) {
            finish(key.toStdString());
        }
    }

    void notificationClosed(uint id, uint /*reason*/)
    {
        // A close without a chosen action reports an empty key.
        if (id == id_ && id_ != 0) {
            finish(std::string());
        }
    }

private:
    void finish(const std::string& key)
    {
        // Servers send ActionInvoked and then NotificationClosed for one answer: the first one counts.
        auto outcome = std::move(outcome_);
        outcome_ = nullptr;
        id_ = 0;
        replacing_ = 0;
        unsubscribe();
        if (outcome) {
            outcome(key);
        }
    }

    void subscribe()
    {
        // Keeps a second show from adding the same subscriptions twice.
        if (subscribed_) {
            return;
        }
        auto bus = QDBusConnection::sessionBus();
        // subscribed_ ends true only when both connections succeed.
        subscribed_ = bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                                  SLOT(actionInvoked(uint, QString)));
        subscribed_ = bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                                  SLOT(notificationClosed(uint, uint))) &&
                      subscribed_;
    }

    void unsubscribe()
    {
        if (!subscribed_) {
            return;
        }
        auto bus = QDBusConnection::sessionBus();
        bus.disconnect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                       SLOT(actionInvoked(uint, QString)));
        bus.disconnect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                       SLOT(notificationClosed(uint, uint)));
        subscribed_ = false;
    }

    bool subscribed_ = false;
    // The server's id of the notification awaited, 0 when none.
    uint id_ = 0;
    // The id passed as replaces_id to the next Notify; cleared once an answer arrives.
    uint replacing_ = 0;
    NotificationOutcome outcome_;
};

DesktopNotifications::DesktopNotifications() : listener_(std::make_unique<Listener>()) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::show(const DesktopNotification& notification, std::function<void(bool)> shown,
                                NotificationOutcome outcome)
{
    listener_->show(notification, std::move(shown), std::move(outcome));
}

bool DesktopNotifications::isShowing() const
{
    return listener_->showing();
}

} // namespace vantrel::os

#include "DesktopNotifications.moc"
