#pragma once
// Where the agent's own windows are on the screen: every visible top-level
// window (the popover, the menus that drop from it, the card-detail popup, the
// tray icon's window) and, for a moment, the ones that just closed. A menu item
// is chosen on the button's release and the menu is gone then; the raw press of
// that click, read over another connection, may be handled only after the
// release, and must still count as a press on the agent's own window.

#include <QObject>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <vector>

namespace vantrel {

class OwnWindows final : public QObject {
public:
    // How long a closed window still counts as there.
    static constexpr std::chrono::milliseconds closedWindowGrace{250};

    // Watches the application's windows from now on; needs the application object.
    OwnWindows();
    ~OwnWindows() override;
    OwnWindows(const OwnWindows&) = delete;
    OwnWindows& operator=(const OwnWindows&) = delete;

    bool contains(QPoint location) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Closed {
        QRect frame;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<Closed> closed_;
};

} // namespace vantrel
