#include "oslinux/desktop/DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

namespace vantrel::os {
namespace {

const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

QDBusMessage readMessage(const std::string& service)
{
    auto call = QDBusMessage::createMethodCall(QString::fromStdString(service), kPortalPath, kSettingsInterface,
                                               QStringLiteral("Read"));
    call << kAppearance << kColorScheme;
    return call;
}

// Read answers a variant that itself holds the setting's variant, the signal the
// setting's variant alone; unwrap as many layers as come (a bounded few).
std::optional<ColorSchemePreference> preferenceOf(QVariant value)
{
    for (int layer = 0; layer < 4 && value.typeId() == qMetaTypeId<QDBusVariant>(); ++layer) {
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

std::optional<ColorSchemePreference> preferenceOfReply(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        return std::nullopt;
    }
    return preferenceOf(reply.arguments().front());
}

} // namespace

std::optional<ColorSchemePreference> readDesktopColorScheme(std::chrono::milliseconds timeout,
                                                            const std::string& service)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    return preferenceOfReply(bus.call(readMessage(service), QDBus::Block, static_cast<int>(timeout.count())));
}

class DesktopColorScheme::Listener : public QObject {
    Q_OBJECT

public:
    Listener(const std::string& service, std::chrono::milliseconds timeout) : bus_(QDBusConnection::sessionBus())
    {
        if (!bus_.isConnected()) {
            return;
        }
        // The bus finds the slot by its parameters' type names, and QDBusVariant
        // is known by name only once it has been registered.
        qRegisterMetaType<QDBusVariant>();
        bus_.connect(QString::fromStdString(service), kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                     this, SLOT(settingChanged(QString, QString, QDBusVariant)));
        pending_.emplace(bus_.asyncCall(readMessage(service), static_cast<int>(timeout.count())));
        auto* watcher = new QDBusPendingCallWatcher(*pending_, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
            takeReadAnswer();
            finished->deleteLater();
        });
    }

    std::optional<ColorSchemePreference> preference()
    {
        if (pending_) {
            pending_->waitForFinished();
            takeReadAnswer();
        }
        return preference_;
    }

public Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
    {
        if (group != kAppearance || key != kColorScheme) {
            return;
        }
        // A change is newer than whatever the first Read will still answer.
        pending_.reset();
        preference_ = preferenceOf(value.variant());
        if (changed_) {
            changed_();
        }
    }

    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void takeReadAnswer()
    {
        if (!pending_ || !pending_->isFinished()) {
            return;
        }
        preference_ = preferenceOfReply(pending_->reply());
        pending_.reset();
    }

    QDBusConnection bus_;
    std::optional<QDBusPendingCall> pending_; // the first Read, until it is answered
    std::optional<ColorSchemePreference> preference_;
    std::function<void()> changed_;
};

DesktopColorScheme::DesktopColorScheme(std::string service, std::chrono::milliseconds timeout)
    : listener_(std::make_unique<Listener>(service, timeout))
{
}

DesktopColorScheme::~DesktopColorScheme() = default;

std::optional<ColorSchemePreference> DesktopColorScheme::preference() const
{
    return listener_->preference();
}

void DesktopColorScheme::setChangeHandler(std::function<void()> handler)
{
    listener_->setChangeHandler(std::move(handler));
}

} // namespace vantrel::os

#include "DesktopAppearance.moc"
