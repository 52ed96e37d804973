#include "app/agent/OwnWindows.h"

#include "oslinux/dispatch/ThreadHandOff.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace vantrel {
namespace {

// The frame on the screen. A window embedded in another (the tray icon's)
// knows its place only relative to its parent; the display server tells where
// it is on the screen.
QRect screenFrame(const QWindow& window)
{
    return {window.mapToGlobal(QPoint(0, 0)), window.size()};
}

} // namespace

OwnWindows::OwnWindows()
{
    if (qGuiApp != nullptr) {
        qGuiApp->installEventFilter(this);
    }
}

OwnWindows::~OwnWindows()
{
    if (qGuiApp != nullptr) {
        qGuiApp->removeEventFilter(this);
    }
}

bool OwnWindows::contains(QPoint location) const
{
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && screenFrame(*window).contains(location)) {
            return true;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    return std::any_of(closed_.begin(), closed_.end(), [&](const Closed& window) {
        return now - window.at < closedWindowGrace && window.frame.contains(location);
    });
}

bool OwnWindows::eventFilter(QObject* watched, QEvent* event)
{
    // Filtering the whole application, this sees the dispatcher's blocks posted
    // from workers before their receiver does: take them over first.
    dispatch::takeOver(event);
    if (event->type() == QEvent::Hide && watched->isWindowType()) {
        const auto& window = static_cast<const QWindow&>(*watched);
        if (window.isTopLevel()) {
            const auto now = std::chrono::steady_clock::now();
            std::erase_if(closed_, [now](const Closed& closed) { return now - closed.at >= closedWindowGrace; });
            closed_.push_back({screenFrame(window), now});
        }
    }
    return false;
}

} // namespace vantrel
