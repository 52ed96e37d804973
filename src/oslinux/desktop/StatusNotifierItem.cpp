/*
 * Publishes a tray icon as a StatusNotifierItem object on the session bus and keeps it registered
 * with whichever process owns the watcher name. Exported holds the item's properties, serialises
 * pixmaps and the tooltip through the QDBusArgument operators, and hands activations to the main
 * loop with at most one waiting per kind. Registration runs in rounds: an owner change of the
 * watcher or a host change starts one that asks, in turn, whether a host is registered, which
 * process owns the watcher, whether the caller's choice wants it, and then registers. Replies from
 * older rounds are dropped, and shownChanged reports the result.
 */
#include "oslinux/desktop/StatusNotifierItem.h"

#include "oslinux/dispatch/Dispatch.h"
#include "oslinux/kernel/SystemFiles.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace vantrel::os {

// The item's tooltip as hosts read it: (icon name, icon pixmaps, title, description).
struct StatusToolTip {
    QString iconName;
    // Kept equal to IconPixmap by setIcon.
    QList<StatusIconPixmap> pixmaps;
    QString title;
    // The tooltip's description, everything after its first line.
    QString text;
};

} // namespace vantrel::os

// Lets these structs travel inside QVariant as property values; the D-Bus marshalling is
// registered at run time in the constructor.
Q_DECLARE_METATYPE(vantrel::os::StatusIconPixmap)
Q_DECLARE_METATYPE(vantrel::os::StatusToolTip)

namespace vantrel::os {

// The field order here is the order on the wire, and the matching >> operator must read it the
// same way.
QDBusArgument& operator<<(QDBusArgument& argument, const StatusIconPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusIconPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.argb;
    argument.endStructure();
    return argument;
}

// The tooltip nests the pixmap list, so the pixmap types must be registered as well.
QDBusArgument& operator<<(QDBusArgument& argument, const StatusToolTip& toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

namespace {

const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
// Served by DBusMenu; the Menu property names it only while that menu is exported.
const QString menuPath = QStringLiteral("/MenuBar");

// A watcher that does not answer within this is taken for none: the icon goes
// to the XEmbed tray rather than nowhere.
constexpr int busAnswerTimeout = 3000; // milliseconds
// How long to wait before a new round when the choice answers askAgainSoon.
constexpr double askAgainDelay = 0.5;  // seconds
// The bus daemon itself, asked for the process id of a name's owner.
const QString busService = QStringLiteral("org.freedesktop.DBus");

QString watcherName()
{
    return QString::fromLatin1(statusNotifierWatcherService);
}

} // namespace

bool statusNotifierWatcherPresent()
{
    auto bus = QDBusConnection::sessionBus();
    // Blocks on one call to the bus daemon.
    return bus.isConnected() && bus.interface() != nullptr && bus.interface()->isServiceRegistered(watcherName());
}

class StatusNotifierItem::Exported : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QString IconThemePath READ iconThemePath)
    Q_PROPERTY(QList<vantrel::os::StatusIconPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(vantrel::os::StatusToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    Exported(QString id, QString title, ActivationHandler activated, StatusNotifierMenu menu, HostChoice choice,
             ShownHandler shownChanged)
        : bus_(QDBusConnection::sessionBus()), id_(std::move(id)), title_(std::move(title)),
          activated_(std::move(activated)), choice_(std::move(choice)), shownChanged_(std::move(shownChanged)),
          serviceName_(QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid()))
    {
        // The tooltip title starts as the item title, even without a bus.
        toolTip_.title = title_;
        if (!bus_.isConnected()) {
            return;
        }
        // Registered before the object is exported, so its properties can be marshalled as soon as
        // a host reads them.
        qDBusRegisterMetaType<StatusIconPixmap>();
        qDBusRegisterMetaType<QList<StatusIconPixmap>>();
        qDBusRegisterMetaType<StatusToolTip>();
        menu_ = std::make_unique<DBusMenu>(bus_, menuPath, std::move(menu.entries), std::move(menu.clicked));
        if (!bus_.registerObject(itemPath, this,
                                 QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                     QDBusConnection::ExportAllProperties)) {
            return;
        }
        // If the name cannot be taken, the object is withdrawn again and exported_ stays false, so
        // the destructor has nothing to undo.
        if (!bus_.registerService(serviceName_)) {
            bus_.unregisterObject(itemPath);
            return;
        }
        exported_ = true;
        // A watcher that starts or restarts forgets every item and host.
        watcher_ = std::make_unique<QDBusServiceWatcher>(watcherName(), bus_, QDBusServiceWatcher::WatchForOwnerChange);
        connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString&) {
                    // Cleared first, so that the new round registers again instead of stopping at
                    // the "still with the host" check.
                    registered_ = false;
                    follow();
                });
        // Host changes rerun follow but keep registered_, so an item already registered is not
        // registered twice.
        bus_.connect(watcherName(), watcherPath, watcherName(), QStringLiteral("StatusNotifierHostRegistered"), this,
                     SLOT(hostsChanged()));
        bus_.connect(watcherName(), watcherPath, watcherName(), QStringLiteral("StatusNotifierHostUnregistered"), this,
                     SLOT(hostsChanged()));
        follow();
    }

    ~Exported() override
    {
        if (exported_) {
            bus_.unregisterService(serviceName_);
            bus_.unregisterObject(itemPath);
        }
    }

    Exported(const Exported&) = delete;
    Exported& operator=(const Exported&) = delete;

    bool isExported() const { return exported_; }
    bool isRegistered() const { return registered_; }
    const std::optional<std::string>& hostProcessName() const { return hostProcessName_; }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return id_; }
    QString title() const { return title_; }
    QString status() const { return QStringLiteral("Active"); }
    QString iconName() const { return iconName_; }
    QString iconThemePath() const { return iconThemePath_; }
    QList<StatusIconPixmap> iconPixmap() const { return pixmaps_; }
    StatusToolTip toolTip() const { return toolTip_; }
    // The left press is the item's own (the popover); the menu is for the right press.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const
    {
        return QDBusObjectPath(menu_ && menu_->exported() ? menuPath : QStringLiteral("/NO_DBUSMENU"));
    }

    void setIcon(std::vector<StatusIconPixmap> pixmaps)
    {
        // A new pixmap set replaces the icon and the tooltip icon alike; NewIcon is emitted even
        // when nothing changed, unlike setIconName.
        pixmaps_ = QList<StatusIconPixmap>(pixmaps.begin(), pixmaps.end());
        toolTip_.pixmaps = pixmaps_;
        emit NewIcon();
    }

    void setIconName(const QString& name, const QString& themePath)
    {
        // An unchanged name and theme path emit nothing, so hosts are not asked to read the icon
        // again.
        if (name == iconName_ && themePath == iconThemePath_) {
            return;
        }
        iconName_ = name;
        iconThemePath_ = themePath;
        emit NewIcon();
    }

    void setToolTip(const QString& text)
    {
        // The first line is the title hosts show in bold; the rest its description.
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        toolTip_.title = lineEnd < 0 ? text : text.left(lineEnd);
        toolTip_.text = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
        emit NewToolTip();
    }

public Q_SLOTS:
    void Activate(int x, int y) { pass(StatusNotifierActivation::Kind::primary, x, y); }
    void SecondaryActivate(int x, int y) { pass(StatusNotifierActivation::Kind::secondary, x, y); }
    void ContextMenu(int x, int y) { pass(StatusNotifierActivation::Kind::context, x, y); }
    // Scrolling is accepted and ignored.
    void Scroll(int, const QString&) {}
    // The token itself is not kept; only the fact that one came travels with the next press.
    void ProvideXdgActivationToken(const QString&) { activationTokenGiven_ = true; }

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private Q_SLOTS:
    // A host came or went while the watcher stayed.
    void hostsChanged() { follow(); }

private:
    void pass(StatusNotifierActivation::Kind kind, int x, int y)
    {
        // The flag goes with the next press only: a token followed by two Activate calls marks the
        // first press and not the second.
        const StatusNotifierActivation activation{kind, x, y, activationTokenGiven_};
        activationTokenGiven_ = false;
        passCoalesced(activation);
    }

    // Anyone on the session bus may call Activate a thousand times a second: each
    // press is handed on from the main loop, and a press of a kind already waiting
    // there takes in the ones after it (the latest place wins), so that a flood
    // queues no work per call and reads of the item stay answered.
    void passCoalesced(const StatusNotifierActivation& activation)
    {
        // One slot for each kind passed here, indexed by the kind's enum value.
        auto& waiting = waitingPresses_[static_cast<std::size_t>(activation.kind)];
        const bool alreadyQueued = waiting.has_value();
        waiting = activation;
        // E.g. three Activate calls before the main loop runs: the first queues a task, the next
        // two overwrite the slot, and the handler runs once with the third call's place.
        if (alreadyQueued) {
            return;
        }
        dispatch::current().asyncMain([item = QPointer<Exported>(this), kind = activation.kind] {
            // The QPointer makes the task do nothing if the item was destroyed before it ran.
            if (!item) {
                return;
            }
            auto& press = item->waitingPresses_[static_cast<std::size_t>(kind)];
            // The slot is emptied before the handler runs, so a press that arrives during the
            // handler queues a fresh task.
            const auto taken = std::exchange(press, std::nullopt);
            if (taken && item->activated_) {
                item->activated_(*taken);
            }
        });
    }

    // Each step asks the bus without waiting; an answer that arrives after a
    // newer round began is dropped, so only the latest state of the watcher counts.
    using Step = std::function<void(const QDBusMessage& reply)>;
    void ask(QDBusMessage message, std::uint64_t round, Step step)
    {
        // Parented to the item, so pending calls go with it; a call not answered within
        // busAnswerTimeout comes back as an error reply.
        auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(message, busAnswerTimeout), this);
        connect(call, &QDBusPendingCallWatcher::finished, this,
                [this, round, step = std::move(step)](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    // A different round means a newer follow has started; this answer and all the
                    // steps after it are dropped.
                    if (round == round_) {
                        step(finished->reply());
                    }
                });
    }

    // Learns whether a host is registered with the watcher now, which process
    // that is, whether it is wanted, and registers the item with it.
    void follow()
    {
        const std::uint64_t round = ++round_;
        QDBusMessage hostQuery = QDBusMessage::createMethodCall(
            watcherName(), watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        hostQuery << watcherName() << QStringLiteral("IsStatusNotifierHostRegistered");
        ask(hostQuery, round, [this, round](const QDBusMessage& reply) {
            // An error, a timeout or a missing argument all count as no host.
            const bool hostThere = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                                   reply.arguments().front().value<QDBusVariant>().variant().toBool();
            if (!hostThere) {
                setShown(false);
                return;
            }
            if (registered_) {
                return; // still with the host that took it
            }
            QDBusMessage owner =
                QDBusMessage::createMethodCall(busService, QStringLiteral("/org/freedesktop/DBus"), busService,
                                               QStringLiteral("GetConnectionUnixProcessID"));
            // The process looked up owns the watcher name, and hostProcessName reports that
            // process.
            owner << watcherName();
            ask(owner, round, [this, round](const QDBusMessage& ownerReply) {
                hostProcessName_.reset();
                if (ownerReply.type() == QDBusMessage::ReplyMessage && !ownerReply.arguments().isEmpty()) {
                    // /proc/<pid>/comm holds the process's command name, e.g. pid 2201 gives
                    // /proc/2201/comm.
                    hostProcessName_ =
                        readSystemLine("/proc/" + std::to_string(ownerReply.arguments().front().toUInt()) + "/comm");
                }
                // Without a choice handler, any host is taken.
                const HostAnswer answer = choice_ ? choice_(hostProcessName_) : HostAnswer::take;
                if (answer == HostAnswer::decline) {
                    setShown(false);
                    return;
                }
                if (answer == HostAnswer::askAgainSoon) {
                    QPointer<Exported> self(this);
                    // The retry runs only if no newer round began in the meantime, and it starts a
                    // round of its own.
                    dispatch::current().asyncAfterMain(askAgainDelay, [self, round] {
                        if (self && self->round_ == round) {
                            self->follow();
                        }
                    });
                    return;
                }
                QDBusMessage registration = QDBusMessage::createMethodCall(
                    watcherName(), watcherPath, watcherName(), QStringLiteral("RegisterStatusNotifierItem"));
                registration << serviceName_;
                ask(registration, round, [this](const QDBusMessage& registrationReply) {
                    // Any reply that is not an error counts as registered.
                    registered_ = registrationReply.type() == QDBusMessage::ReplyMessage;
                    setShown(registered_);
                });
            });
        });
    }

    void setShown(bool shown)
    {
        if (!shown) {
            // Once hidden, the next round registers the item again.
            registered_ = false;
        }
        // announced_ makes the first call report even a false value; after that, only changes are
        // reported.
        if (shown == shown_ && announced_) {
            return;
        }
        shown_ = shown;
        announced_ = true;
        if (shownChanged_) {
            shownChanged_(shown);
        }
    }

    QDBusConnection bus_;
    QString id_;
    QString title_;
    ActivationHandler activated_;
    HostChoice choice_;
    ShownHandler shownChanged_;
    QString serviceName_;
    QString iconName_;
    QString iconThemePath_;
    QList<StatusIconPixmap> pixmaps_;
    StatusToolTip toolTip_;
    std::unique_ptr<DBusMenu> menu_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    std::optional<std::string> hostProcessName_;
    // Bumped by each follow; answers carry the round they were asked in.
    std::uint64_t round_ = 0;
    bool exported_ = false;
    bool registered_ = false;
    bool shown_ = false;
    bool announced_ = false;
    bool activationTokenGiven_ = false;
    // A press waiting for the main loop, or none, for each kind.
    std::array<std::optional<StatusNotifierActivation>, 3> waitingPresses_; // by kind
};

StatusNotifierItem::StatusNotifierItem(QString id, QString title, ActivationHandler activated, StatusNotifierMenu menu,
                                       HostChoice choice, ShownHandler shownChanged)
    : exported_(std::make_unique<Exported>(std::move(id), std::move(title), std::move(activated), std::move(menu),
                                           std::move(choice), std::move(shownChanged)))
{
}

StatusNotifierItem::~StatusNotifierItem() = default;

bool StatusNotifierItem::exported() const
{
    return exported_->isExported();
}

bool StatusNotifierItem::registered() const
{
    return exported_->isRegistered();
}

std::optional<std::string> StatusNotifierItem::hostProcessName() const
{
    return exported_->hostProcessName();
}

void StatusNotifierItem::setIcon(std::vector<StatusIconPixmap> pixmaps)
{
    exported_->setIcon(std::move(pixmaps));
}

void StatusNotifierItem::setIconName(const QString& name, const QString& themePath)
{
    exported_->setIconName(name, themePath);
}

void StatusNotifierItem::setToolTip(const QString& text)
{
    exported_->setToolTip(text);
}

} // namespace vantrel::os

#include "StatusNotifierItem.moc"
