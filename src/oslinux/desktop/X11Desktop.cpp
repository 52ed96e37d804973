/*
 * Wraps one xcb connection to the X server for three uses. XInput 2.2 raw button presses are
 * handed to subscribers. Changes to the system tray's colour hint or its manager are reported to a
 * handler. One-shot queries cover the compositor, tray presence, tray colours, docking and window
 * areas. Both event uses share a single socket notifier, started on first need, which readEvents
 * drains; the queries are blocking request–reply round trips.
 */
#include "oslinux/desktop/X11Desktop.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace vantrel::os {
namespace {

// xcb replies and events are malloc'd and left to the caller to free; this ties each one to
// std::free.
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> owned(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

} // namespace

std::optional<RgbColor> trayForegroundColor(std::span<const std::uint32_t> colors)
{
    // Fewer than three cardinals give no red, green and blue for the foreground.
    if (colors.size() < 3) {
        return std::nullopt;
    }
    // What GNOME Shell's tray holds until it has its theme's colours: black,
    // red, yellow, green. On Wayland it may keep them for good (its X server
    // comes up with the first X client), black over its black bar.
    constexpr std::array<std::uint32_t, 12> unthemed{0, 0, 0, 65535, 0, 0, 65535, 65535, 0, 0, 65535, 0};
    // Only a list beginning with exactly these twelve values is refused; any themed list passes.
    if (colors.size() >= unthemed.size() && std::ranges::equal(colors.first(unthemed.size()), unthemed)) {
        return std::nullopt;
    }
    // Twelve cardinals, 0...65535 each: foreground, error, warning, success.
    const auto channel = [](std::uint32_t value) { return std::min(value, 65535U) / 65535.0; };
    return RgbColor{channel(colors[0]), channel(colors[1]), channel(colors[2])};
}

std::unique_ptr<X11Desktop> X11Desktop::connect()
{
    // A null display name means DISPLAY is used; screenNumber receives the screen it names.
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (connection == nullptr) {
        return nullptr;
    }
    // xcb_connect returns a connection object even when it fails, marked by its error, and that
    // object must still be disconnected.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11Desktop>(new X11Desktop(connection, screenNumber));
}

X11Desktop::X11Desktop(xcb_connection_t* connection, int screenNumber)
    : connection_(connection), screenNumber_(screenNumber)
{
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Walks the list of roots up to the given screen; with too few screens root_ is not set here.
    for (int index = 0; index < screenNumber_ && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    if (screens.rem > 0) {
        root_ = screens.data->root;
    }
    const auto* extension = xcb_get_extension_data(connection_, &xcb_input_id);
    // Raw button presses need XInput 2.2. The client offers 2.2, and the server's answer must be
    // at least that: 2.3 is accepted, 2.1 is not. Otherwise inputOpcode_ is not set here.
    if (root_ != 0 && extension != nullptr && extension->present) {
        auto version = owned(
            xcb_input_xi_query_version_reply(connection_, xcb_input_xi_query_version(connection_, 2, 2), nullptr));
        if (version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 2))) {
            inputOpcode_ = extension->major_opcode;
        }
    }
}

X11Desktop::~X11Desktop()
{
    // The notifier goes first so it stops watching the descriptor before the connection closes it.
    notifier_.reset();
    xcb_disconnect(connection_);
}

X11Desktop::Subscription::~Subscription()
{
    auto& subscribers = desktop_.subscribers_;
    // Removes by identifier rather than position. When the last subscriber leaves, the server
    // stops sending raw presses. The subscription holds a reference, so it must not outlive the
    // desktop.
    std::erase_if(subscribers, [this](const Subscriber& subscriber) { return subscriber.identifier == identifier_; });
    if (subscribers.empty()) {
        desktop_.selectRawButtonPresses(false);
    }
}

std::unique_ptr<X11Desktop::Subscription> X11Desktop::subscribeRawButtonPresses(PressHandler handler)
{
    if (!hasRawButtonPresses()) {
        return nullptr;
    }
    startReadingEvents();
    // Identifiers only increase, so an ended subscription's identifier never matches a later one.
    const std::uint64_t identifier = nextIdentifier_++;
    subscribers_.push_back({identifier, std::move(handler)});
    // Only the first subscriber selects the events; later ones share the selection.
    if (subscribers_.size() == 1) {
        selectRawButtonPresses(true);
    }
    return std::unique_ptr<Subscription>(new Subscription(*this, identifier));
}

int X11Desktop::rawButtonPressSubscriberCount() const
{
    return static_cast<int>(subscribers_.size());
}

void X11Desktop::selectRawButtonPresses(bool wanted)
{
    // The mask header followed by one 32-bit mask word; mask_len counts 4-byte units, so it is 1.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{};
    // All master devices, so a press on any pointer counts.
    selection.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    selection.head.mask_len = 1;
    selection.mask = wanted ? XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS : 0;
    // Checked, so that the server has the selection when this returns: a
    // press right after the popover shows must already count.
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_input_xi_select_events_checked(connection_, root_, 1, &selection.head));
    // The error, if any, is freed and otherwise ignored; the check still waits for the round trip.
    std::free(error);
}

void X11Desktop::startReadingEvents()
{
    if (notifier_) {
        return;
    }
    // One notifier serves both raw presses and tray events, so it is created only once.
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(true); });
    // A reply waited for elsewhere reads the events before it off the socket
    // into xcb's queue, where the socket's notifier never sees them.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        // aboutToBlock runs just before the loop sleeps; the queued-only poll reads no socket, so
        // it drains what xcb holds without blocking.
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, notifier_.get(),
                         [this] { readEvents(false); });
    }
}

void X11Desktop::readEvents(bool fromSocket)
{
    while (auto event = owned(fromSocket ? xcb_poll_for_event(connection_) : xcb_poll_for_queued_event(connection_))) {
        // The high bit marks events sent with SendEvent; masking it lets a tray's MANAGER message,
        // which is sent that way, match.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY || type == XCB_CLIENT_MESSAGE) {
            handleTrayEvent(event.get(), type);
            continue;
        }
        if (type != XCB_GE_GENERIC) {
            continue;
        }
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
        // Generic events of other extensions, or of other XInput types, are dropped.
        if (generic->extension != inputOpcode_ || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS) {
            continue;
        }
        const auto* press = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event.get());
        RawButtonPress reading{.button = press->detail, .position = {}};
        // Raw events carry no screen position, so the pointer is queried when the event is read.
        // If that query fails, the position stays {}.
        if (auto pointer =
                owned(xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr))) {
            reading.position = {pointer->root_x, pointer->root_y};
        }
        // A handler may end its own subscription (the popover closes).
        const auto subscribers = subscribers_;
        for (const auto& subscriber : subscribers) {
            subscriber.handler(reading);
        }
    }
}

void X11Desktop::setSystemTrayColorsHandler(std::function<void()> handler)
{
    trayColorsHandler_ = std::move(handler);
    // The handler is replaced on every call, but the atoms and event masks are set up only on the
    // first call with a handler and a root.
    if (!trayColorsHandler_ || root_ == 0 || trayColorsAtom_ != 0) {
        return;
    }
    trayColorsAtom_ = internAtom("_NET_SYSTEM_TRAY_COLORS");
    trayManagerAtom_ = internAtom("MANAGER");
    // For screen 0, for example, the selection is _NET_SYSTEM_TRAY_S0.
    traySelectionAtom_ = internAtom(("_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber_)).c_str());
    startReadingEvents();
    // A new tray announces itself with MANAGER to the root window's structure listeners.
    const std::uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Sets this client's event mask on the root to structure notify, which is the mask the MANAGER
    // client message is sent with.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &rootMask);
    watchSystemTray();
}

void X11Desktop::watchSystemTray()
{
    const xcb_window_t tray = selectionOwner("_NET_SYSTEM_TRAY_S");
    // The same tray is not selected again.
    if (tray == watchedTray_) {
        return;
    }
    watchedTray_ = tray;
    if (tray != XCB_WINDOW_NONE) {
        // Selected before the colours are next read, so no change falls between.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, tray, XCB_CW_EVENT_MASK, &mask);
    }
    // No reply is waited for here, so the requests are flushed rather than left in xcb's buffer.
    xcb_flush(connection_);
}

void X11Desktop::handleTrayEvent(const void* event, std::uint8_t type)
{
    if (!trayColorsHandler_) {
        return;
    }
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* change = static_cast<const xcb_property_notify_event_t*>(event);
        // Only the colour property on the tray currently watched counts.
        if (change->window != watchedTray_ || change->atom != trayColorsAtom_) {
            return;
        }
    } else {
        const auto* message = static_cast<const xcb_client_message_event_t*>(event);
        // In a MANAGER message, data32[1] is the selection being taken, so only this screen's tray
        // selection matches.
        if (message->type != trayManagerAtom_ || message->format != 32 ||
            message->data.data32[1] != traySelectionAtom_) {
            return;
        }
        // Moves the watch to the new tray; the handler below is then called so that the colours
        // can be read again.
        watchSystemTray();
    }
    // A copy: the handler may replace itself.
    const auto handler = trayColorsHandler_;
    // A copy, so replacing the handler inside the call leaves this call intact.
    handler();
}

std::uint32_t X11Desktop::internAtom(const char* name) const
{
    const std::string text(name);
    // only_if_exists is 1: no atom is created, and a name nobody interned gives NONE, which the
    // callers treat as no owner.
    auto reply = owned(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 1, static_cast<std::uint16_t>(text.size()), text.c_str()), nullptr));
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

std::uint32_t X11Desktop::selectionOwner(const char* prefix) const
{
    // For example, the prefix "_NET_WM_CM_S" with screen 0 gives "_NET_WM_CM_S0".
    const std::string name = std::string(prefix) + std::to_string(screenNumber_);
    const xcb_atom_t atom = internAtom(name.c_str());
    if (atom == XCB_ATOM_NONE) {
        return XCB_WINDOW_NONE;
    }
    auto reply = owned(xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, atom), nullptr));
    return reply ? reply->owner : std::uint32_t{XCB_WINDOW_NONE};
}

bool X11Desktop::compositorRunning() const
{
    return selectionOwner("_NET_WM_CM_S") != XCB_WINDOW_NONE;
}

bool X11Desktop::systemTrayRunning() const
{
    return selectionOwner("_NET_SYSTEM_TRAY_S") != XCB_WINDOW_NONE;
}

std::optional<RgbColor> X11Desktop::systemTrayForegroundColor() const
{
    const xcb_window_t tray = selectionOwner("_NET_SYSTEM_TRAY_S");
    const xcb_atom_t colors = internAtom("_NET_SYSTEM_TRAY_COLORS");
    if (tray == XCB_WINDOW_NONE || colors == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    auto reply = owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, tray, colors, XCB_ATOM_CARDINAL, 0, 12), nullptr));
    if (!reply || reply->format != 32) {
        return std::nullopt;
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so 48 bytes give a span of 12 values.
    return trayForegroundColor(std::span(values, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) /
                                                     sizeof(std::uint32_t)));
}

bool X11Desktop::requestSystemTrayDock(std::uint32_t window) const
{
    const xcb_window_t tray = selectionOwner("_NET_SYSTEM_TRAY_S");
    const xcb_atom_t opcode = internAtom("_NET_SYSTEM_TRAY_OPCODE");
    const xcb_atom_t embedInfo = internAtom("_XEMBED_INFO");
    if (tray == XCB_WINDOW_NONE || opcode == XCB_ATOM_NONE || embedInfo == XCB_ATOM_NONE) {
        return false;
    }
    // XEmbed version 0, mapped: the tray shows the window once it holds it.
    const std::uint32_t info[] = {0, 1};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, embedInfo, embedInfo, 32, 2, info);
    constexpr std::uint32_t requestDock = 0;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = tray;
    message.type = opcode;
    // System tray dock request: data32 holds a timestamp, the opcode (0 is the request to dock),
    // then the window to dock.
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = requestDock;
    message.data.data32[2] = window;
    // With an empty event mask and propagate off, the event goes to the client that created the
    // tray window.
    xcb_send_event(connection_, 0, tray, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    // True means the request was sent, not that the tray docked the window.
    return true;
}

std::optional<X11Desktop::WindowArea> X11Desktop::windowArea(std::uint32_t window) const
{
    auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // The geometry's x and y are relative to the parent, so the window's origin is translated into
    // root coordinates to get its position on the screen.
    auto origin = owned(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !origin) {
        return std::nullopt;
    }
    return WindowArea{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

} // namespace vantrel::os
