#include "oslinux/desktop/DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

#include <vector>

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
    Listener(const std::string& service, std::chrono::milliseconds timeout)
        : service_(QString::fromStdString(service)), timeout_(timeout), bus_(QDBusConnection::sessionBus())
    {
        if (!bus_.isConnected()) {
            return;
        }
        // The bus finds the slot by its parameters' type names, and QDBusVariant
        // is known by name only once it has been registered.
        qRegisterMetaType<QDBusVariant>();
        bus_.connect(service_, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(settingChanged(QString, QString, QDBusVariant)));
        // A portal that was not running at the first Read is asked once it starts.
        auto* appears = new QDBusServiceWatcher(service_, bus_, QDBusServiceWatcher::WatchForRegistration, this);
        connect(appears, &QDBusServiceWatcher::serviceRegistered, this, [this] { sendRead(); });
        sendRead();
    }

    std::optional<ColorSchemePreference> preference() const { return preference_; }

    std::optional<ColorSchemePreference> awaitedPreference()
    {
        if (pending_) {
            pending_->waitForFinished();
            takeReadAnswer();
        }
        return preference_;
    }

    std::shared_ptr<const void> addChangeHandler(std::function<void()> handler)
    {
        auto kept = std::make_shared<const std::function<void()>>(std::move(handler));
        changed_.emplace_back(kept);
        return kept;
    }

public Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
    {
        if (group != kAppearance || key != kColorScheme) {
            return;
        }
        // A change is newer than whatever a Read will still answer.
        pending_.reset();
        update(preferenceOf(value.variant()));
    }

private:
    void sendRead()
    {
        auto read = readMessage(service_.toStdString());
        // Asking must not start a portal (and its backends) that is not running:
        // the first start of a session would pay for theirs.
        read.setAutoStartService(false);
        pending_.emplace(bus_.asyncCall(read, static_cast<int>(timeout_.count())));
        auto* watcher = new QDBusPendingCallWatcher(*pending_, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
            takeReadAnswer();
            finished->deleteLater();
        });
    }

    void takeReadAnswer()
    {
        if (!pending_ || !pending_->isFinished()) {
            return;
        }
        const auto reply = pending_->reply();
        pending_.reset();
        // No portal (yet): what was heard before stands.
        if (reply.type() == QDBusMessage::ReplyMessage) {
            update(preferenceOfReply(reply));
        }
    }

    void update(std::optional<ColorSchemePreference> preference)
    {
        if (preference == preference_) {
            return;
        }
        preference_ = preference;
        std::erase_if(changed_, [](const auto& handler) { return handler.expired(); });
        // A handler may add another: call a copy of the list.
        const auto handlers = changed_;
        for (const auto& weak : handlers) {
            if (const auto handler = weak.lock()) {
                (*handler)();
            }
        }
    }

    QString service_;
    std::chrono::milliseconds timeout_;
    QDBusConnection bus_;
    std::optional<QDBusPendingCall> pending_; // the latest Read, until it is answered
    std::optional<ColorSchemePreference> preference_;
    std::vector<std::weak_ptr<const std::function<void()>>> changed_; // the subscribers keep them
};

DesktopColorScheme::DesktopColorScheme(std::string service, std::chrono::milliseconds timeout)
    : listener_(std::make_unique<Listener>(service, timeout))
{
}

DesktopColorScheme::~DesktopColorScheme() = default;

DesktopColorScheme& DesktopColorScheme::shared()
{
    static DesktopColorScheme scheme;
    return scheme;
}

std::optional<ColorSchemePreference> DesktopColorScheme::preference() const
{
    return listener_->preference();
}

std::optional<ColorSchemePreference> DesktopColorScheme::awaitedPreference() const
{
    return listener_->awaitedPreference();
}

std::shared_ptr<const void> DesktopColorScheme::addChangeHandler(std::function<void()> handler)
{
    return listener_->addChangeHandler(std::move(handler));
}

} // namespace vantrel::os

#include "DesktopAppearance.moc"
