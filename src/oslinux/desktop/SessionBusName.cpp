/*
 * Asks the session bus for a well-known name and maps the answer to owned, owned elsewhere or no
 * bus.
 */
#include "oslinux/desktop/SessionBusName.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace vantrel::os {

NameOwnership requestSessionBusName(const std::string& name)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return NameOwnership::noSessionBus;
    }
    const auto reply =
        bus.interface()->registerService(QString::fromStdString(name), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    // A failed call is treated the same as having no bus.
    if (!reply.isValid()) {
        return NameOwnership::noSessionBus;
    }
    // With queueing refused, any result other than ServiceRegistered means another connection
    // holds the name.
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? NameOwnership::owned
                                                                        : NameOwnership::ownedElsewhere;
}

} // namespace vantrel::os
