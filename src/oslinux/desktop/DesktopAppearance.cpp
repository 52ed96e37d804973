#include "oslinux/desktop/DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace vantrel::os {

std::optional<ColorSchemePreference> readDesktopColorScheme(std::chrono::milliseconds timeout,
                                                            const std::string& service)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    auto call = QDBusMessage::createMethodCall(
        QString::fromStdString(service), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const auto reply = bus.call(call, QDBus::Block, static_cast<int>(timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        return std::nullopt;
    }
    // Read answers a variant that itself holds the setting's variant; unwrap as
    // many layers as the portal sends (a bounded few).
    QVariant value = reply.arguments().front();
    for (int layer = 0; layer < 4 && value.canConvert<QDBusVariant>() && value.typeId() == qMetaTypeId<QDBusVariant>();
         ++layer) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    if (value.typeId() != QMetaType::UInt) {
        return std::nullopt;
    }
    switch (value.toUInt()) {
    case 0:
        return ColorSchemePreference::noPreference;
    case 1:
        return ColorSchemePreference::dark;
    case 2:
        return ColorSchemePreference::light;
    default:
        return std::nullopt;
    }
}

} // namespace vantrel::os
