/*
 * Sends and receives the session-wide Notification signal. Each observer owns a Receiver that asks
 * the bus, when it is made, for a match on the signal's path, interface and member. That match
 * also requires the first two string arguments to equal the wanted name and object, from any
 * sender. The destructor drops the match only if it was granted. postDistributedNotification emits
 * one such signal with the two strings and no destination.
 */
#include "oslinux/desktop/DistributedNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace vantrel::os {

class DistributedNotificationObserver::Receiver : public QObject {
    Q_OBJECT
public:
    Receiver(QString name, QString object, std::function<void()> callback)
        : name_(std::move(name)), object_(std::move(object)), callback_(std::move(callback))
    {
        // The empty service accepts the signal from any sender; the argument list with signature
        // "ss" turns into argument matches in the bus's rule.
        observing_ = bus().connect(QString(), path(), interface(), member(), {name_, object_}, QStringLiteral("ss"),
                                   this, SLOT(notification(QString, QString)));
    }
    ~Receiver() override
    {
        if (observing_) {
            // Disconnects with exactly the arguments used to connect, so that the same match is
            // removed.
            bus().disconnect(QString(), path(), interface(), member(), {name_, object_}, QStringLiteral("ss"), this,
                             SLOT(notification(QString, QString)));
        }
    }

    bool observing() const { return observing_; }

public slots:
    void notification(const QString& name, const QString& object)
    {
        // The match rule already filters by argument; a bus that ignores
        // argument matches must not make another name or object count.
        if (name == name_ && object == object_) {
            // Runs synchronously inside the slot, on the thread that delivers the bus signal.
            callback_();
        }
    }

private:
    static QDBusConnection bus() { return QDBusConnection::sessionBus(); }
    static QString path() { return QString::fromLatin1(distributedNotificationPath); }
    static QString interface() { return QString::fromLatin1(distributedNotificationInterface); }
    static QString member() { return QString::fromLatin1(distributedNotificationMember); }

    QString name_;
    QString object_;
    std::function<void()> callback_;
    bool observing_ = false;
};

DistributedNotificationObserver::DistributedNotificationObserver(std::string name, std::string object,
                                                                 std::function<void()> callback)
    : receiver_(
          std::make_unique<Receiver>(QString::fromStdString(name), QString::fromStdString(object), std::move(callback)))
{
}

DistributedNotificationObserver::~DistributedNotificationObserver() = default;

bool DistributedNotificationObserver::isObserving() const
{
    return receiver_->observing();
}

bool postDistributedNotification(const std::string& name, const std::string& object)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    auto signal = QDBusMessage::createSignal(QString::fromLatin1(distributedNotificationPath),
                                             QString::fromLatin1(distributedNotificationInterface),
                                             QString::fromLatin1(distributedNotificationMember));
    signal << QString::fromStdString(name) << QString::fromStdString(object);
    // True means the message was queued on the connection, not that any process received it.
    return bus.send(signal);
}

} // namespace vantrel::os

#include "DistributedNotificationCenter.moc"
