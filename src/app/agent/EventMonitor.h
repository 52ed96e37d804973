#pragma once
// The outside-press monitor: while started, presses of the masked mouse buttons
// that go to other applications reach its handler. Where the presses come from
// is the platform's business (GlobalEventMonitors); the monitor only installs
// and removes one global monitor.

#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vantrel {

// Event kinds are bit positions in a mask, as the platform numbers them.
enum class EventType : std::uint8_t { leftMouseDown = 1, rightMouseDown = 3, applicationDeactivated = 30 };
using EventMask = std::uint64_t;
constexpr EventMask eventMaskFor(EventType type)
{
    return EventMask{1} << static_cast<std::uint8_t>(type);
}
inline constexpr EventMask eventMaskLeftMouseDown = eventMaskFor(EventType::leftMouseDown);
inline constexpr EventMask eventMaskRightMouseDown = eventMaskFor(EventType::rightMouseDown);

struct Event {
    EventType type = EventType::leftMouseDown;
    QPoint location; // on the screen; none for applicationDeactivated
};

using EventHandler = std::function<void(const std::optional<Event>& event)>;

// The platform's global monitors: one is installed for as long as its token lives.
class GlobalEventMonitors {
public:
    class Token {
    public:
        virtual ~Token() = default;
    };
    virtual ~GlobalEventMonitors() = default;
    // None when the platform installs nothing.
    virtual std::unique_ptr<Token> addGlobalMonitor(EventMask mask, EventHandler handler) = 0;
};

class EventMonitor {
public:
    EventMonitor(GlobalEventMonitors& platform, EventMask mask, EventHandler handler);
    ~EventMonitor(); // stops first, so no global monitor outlives the object
    EventMonitor(const EventMonitor&) = delete;
    EventMonitor& operator=(const EventMonitor&) = delete;

    // Removes a monitor that is still installed before it installs one, so a
    // show after the popover closed by itself never leaves two behind.
    void start();
    void stop();
    bool isRunning() const { return monitor != nullptr; }

private:
    GlobalEventMonitors& platform_;
    std::unique_ptr<GlobalEventMonitors::Token> monitor;
    EventMask mask;
    EventHandler handler;
};

} // namespace vantrel
