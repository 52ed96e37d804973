#pragma once
// What the agent asks of an X11 desktop beyond what Qt offers, over a
// connection of its own (Qt's own connection stays Qt's):
// - raw presses of mouse buttons anywhere on the screen (XInput 2), which is
//   how a popover learns of a press in another application;
// - whether a compositing manager runs (translucent windows show black
//   corners without one);
// - the icon colours the system tray asks for, when it says;
// - embedding a window of the agent's in the XEmbed tray, and where it went.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct xcb_connection_t;
class QSocketNotifier;

namespace vantrel::os {

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// One press: the button (1 left, 2 middle, 3 right, ...) and the pointer's
// position on the root window when the press was read.
struct RawButtonPress {
    std::uint32_t button = 0;
    ScreenPoint position;
};

struct RgbColor {
    double red = 0; // 0...1
    double green = 0;
    double blue = 0;
};

// The foreground colour from a tray's _NET_SYSTEM_TRAY_COLORS; none when too
// short, or when they are the placeholders a tray holds before its theme's.
std::optional<RgbColor> trayForegroundColor(std::span<const std::uint32_t> colors);

class X11Desktop {
public:
    using PressHandler = std::function<void(const RawButtonPress&)>;

    // Connects to the display that DISPLAY names; none when it cannot.
    static std::unique_ptr<X11Desktop> connect();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Raw presses need XInput 2.2 on the server.
    bool hasRawButtonPresses() const { return inputOpcode_ != 0; }

    // Presses reach handler while the subscription lives. The server sends
    // presses only while at least one subscription lives, so a closed popover
    // costs no wake-ups.
    class Subscription {
    public:
        ~Subscription();
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        friend class X11Desktop;
        Subscription(X11Desktop& desktop, std::uint64_t identifier) : desktop_(desktop), identifier_(identifier) {}
        X11Desktop& desktop_;
        std::uint64_t identifier_;
    };
    // None when the server has no raw presses. Needs a Qt application object.
    std::unique_ptr<Subscription> subscribeRawButtonPresses(PressHandler handler);
    int rawButtonPressSubscriberCount() const;

    // A compositing manager holds the screen's _NET_WM_CM_S selection.
    bool compositorRunning() const;

    // An XEmbed system tray holds the screen's _NET_SYSTEM_TRAY_S selection.
    bool systemTrayRunning() const;

    // The foreground colour from the tray's _NET_SYSTEM_TRAY_COLORS; none when
    // no tray runs or it does not say (trayForegroundColor).
    std::optional<RgbColor> systemTrayForegroundColor() const;
    // handler runs whenever that colour may have changed: the tray set its
    // colours anew (GNOME Shell's tray says black until its theme is loaded,
    // then the bar's colour), or another tray took over. Needs a Qt
    // application object.
    void setSystemTrayColorsHandler(std::function<void()> handler);

    // Asks the XEmbed tray to embed window (SYSTEM_TRAY_REQUEST_DOCK); false
    // when no tray runs.
    bool requestSystemTrayDock(std::uint32_t window) const;

    // window's place on the screen: its origin on the root window and its size;
    // none when the window is gone.
    struct WindowArea {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    std::optional<WindowArea> windowArea(std::uint32_t window) const;

private:
    X11Desktop(xcb_connection_t* connection, int screenNumber);
    void selectRawButtonPresses(bool wanted);
    void readEvents(bool fromSocket);
    void startReadingEvents();
    void watchSystemTray();
    void handleTrayEvent(const void* event, std::uint8_t type);
    std::uint32_t internAtom(const char* name) const;
    std::uint32_t selectionOwner(const char* prefix) const;

    struct Subscriber {
        std::uint64_t identifier;
        PressHandler handler;
    };

    xcb_connection_t* connection_;
    int screenNumber_;
    std::uint32_t root_ = 0;
    std::uint8_t inputOpcode_ = 0;
    std::uint64_t nextIdentifier_ = 1;
    std::vector<Subscriber> subscribers_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> trayColorsHandler_;
    std::uint32_t watchedTray_ = 0;
    std::uint32_t trayColorsAtom_ = 0;
    std::uint32_t trayManagerAtom_ = 0;
    std::uint32_t traySelectionAtom_ = 0;
};

} // namespace vantrel::os
