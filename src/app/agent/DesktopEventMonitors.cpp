/*
 * Turns two desktop sources into global monitors for presses outside the agent: X11 raw left or
 * right button presses that fall outside the agent's own windows, and the application losing
 * activation. Each addGlobalMonitor returns a token that owns what keeps its source connected, so
 * the caller stops monitoring by dropping the token. EveryEventMonitors hands one request to each
 * source it holds and bundles the tokens it gets back, skipping sources that returned none.
 */
#include "app/agent/DesktopEventMonitors.h"

#include "oslinux/desktop/X11Desktop.h"

#include <QGuiApplication>
#include <QObject>

namespace vantrel {
namespace {

// Owns the X11 subscription, so the subscription lasts exactly as long as the token.
class RawPressToken final : public GlobalEventMonitors::Token {
public:
    explicit RawPressToken(std::unique_ptr<os::X11Desktop::Subscription> subscription)
        : subscription_(std::move(subscription))
    {
    }

private:
    std::unique_ptr<os::X11Desktop::Subscription> subscription_;
};

class ActivationLossToken final : public GlobalEventMonitors::Token {
public:
    explicit ActivationLossToken(QMetaObject::Connection connection) : connection_(std::move(connection)) {}
    // The connection has no context object whose destruction would cut it, so without this the
    // lambda would keep firing after the token is gone.
    ~ActivationLossToken() override { QObject::disconnect(connection_); }

private:
    QMetaObject::Connection connection_;
};

class EveryToken final : public GlobalEventMonitors::Token {
public:
    explicit EveryToken(std::vector<std::unique_ptr<GlobalEventMonitors::Token>> tokens) : tokens_(std::move(tokens)) {}

private:
    std::vector<std::unique_ptr<GlobalEventMonitors::Token>> tokens_;
};

} // namespace

RawPressEventMonitors::RawPressEventMonitors(os::X11Desktop& desktop, std::function<bool(QPoint)> isOwnLocation)
    : desktop_(desktop), isOwnLocation_(std::move(isOwnLocation))
{
}

std::unique_ptr<GlobalEventMonitors::Token> RawPressEventMonitors::addGlobalMonitor(EventMask mask,
                                                                                    EventHandler handler)
{
    auto subscription =
        desktop_.subscribeRawButtonPresses([mask, handler = std::move(handler), this](const os::RawButtonPress& press) {
            // X11 numbers the left button 1, the middle 2, the right 3, and reports wheel steps as
            // buttons 4 to 7.
            if (press.button != 1 && press.button != 3) {
                return; // the middle button and the wheel are not presses the mask can name
            }
            const Event event{press.button == 1 ? EventType::leftMouseDown : EventType::rightMouseDown,
                              QPoint(press.position.x, press.position.y)};
            // A left press whose bit is missing from mask is dropped, as is any press landing on
            // the popover or the icon, so a press inside the agent never reaches the handler as an
            // outside press.
            if ((mask & eventMaskFor(event.type)) == 0 || isOwnLocation_(event.location)) {
                return;
            }
            handler(event);
        });
    // A failed subscription yields no token, which EveryEventMonitors skips.
    if (!subscription) {
        return nullptr;
    }
    return std::make_unique<RawPressToken>(std::move(subscription));
}

std::unique_ptr<GlobalEventMonitors::Token> ActivationLossEventMonitors::addGlobalMonitor(EventMask,
                                                                                          EventHandler handler)
{
    auto* application = qGuiApp;
    if (application == nullptr) {
        return nullptr;
    }
    // Only a loss of an activation the agent has held since the monitor began
    // counts: a focus change still queued from before the popover opened (a press
    // that closed it, then a quick press on the icon) must not close it again.
    auto connection = QObject::connect(
        application, &QGuiApplication::applicationStateChanged,
        [handler = std::move(handler),
         wasActive = application->applicationState() == Qt::ApplicationActive](Qt::ApplicationState state) mutable {
            // Starting inactive, a queued Inactive is ignored; once Active arrives, any later
            // non-active state fires.
            if (state == Qt::ApplicationActive) {
                wasActive = true;
            } else if (wasActive) {
                handler(Event{EventType::applicationDeactivated, {}});
            }
        });
    return std::make_unique<ActivationLossToken>(std::move(connection));
}

EveryEventMonitors::EveryEventMonitors(std::vector<std::unique_ptr<GlobalEventMonitors>> platforms)
    : platforms_(std::move(platforms))
{
}

std::unique_ptr<GlobalEventMonitors::Token> EveryEventMonitors::addGlobalMonitor(EventMask mask, EventHandler handler)
{
    std::vector<std::unique_ptr<Token>> tokens;
    for (const auto& platform : platforms_) {
        // Each source gets its own copy of handler.
        if (auto token = platform->addGlobalMonitor(mask, handler)) {
            tokens.push_back(std::move(token));
        }
    }
    // Null only when no source could monitor, so the caller can tell that nothing watches.
    if (tokens.empty()) {
        return nullptr;
    }
    return std::make_unique<EveryToken>(std::move(tokens));
}

} // namespace vantrel
