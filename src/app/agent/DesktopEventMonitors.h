#pragma once
// The global monitors the Linux desktops offer; the agent uses every one it has,
// since each misses presses the other sees:
// - on X11 with XInput 2, raw button presses anywhere, less those that land on
//   the agent's own windows or icon (a global monitor sees other applications'
//   presses only); under XWayland these are presses on X clients only;
// - everywhere, the agent's windows losing activation, which a press in
//   another application causes wherever the window manager or compositor moves
//   the focus on a press (native Wayland clients under XWayland included).

#include "app/agent/EventMonitor.h"

#include <functional>
#include <vector>

namespace vantrel {
namespace os {
class X11Desktop;
}

class RawPressEventMonitors final : public GlobalEventMonitors {
public:
    // isOwnLocation says whether a screen position lies on the agent's windows or icon.
    RawPressEventMonitors(os::X11Desktop& desktop, std::function<bool(QPoint)> isOwnLocation);
    std::unique_ptr<Token> addGlobalMonitor(EventMask mask, EventHandler handler) override;

private:
    os::X11Desktop& desktop_;
    std::function<bool(QPoint)> isOwnLocation_;
};

class ActivationLossEventMonitors final : public GlobalEventMonitors {
public:
    std::unique_ptr<Token> addGlobalMonitor(EventMask mask, EventHandler handler) override;
};

// Installs one monitor of each of several platforms; one token removes them all.
class EveryEventMonitors final : public GlobalEventMonitors {
public:
    explicit EveryEventMonitors(std::vector<std::unique_ptr<GlobalEventMonitors>> platforms);
    std::unique_ptr<Token> addGlobalMonitor(EventMask mask, EventHandler handler) override;

private:
    std::vector<std::unique_ptr<GlobalEventMonitors>> platforms_;
};

} // namespace vantrel
