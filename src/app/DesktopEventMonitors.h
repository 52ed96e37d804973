#pragma once
// The global monitors the Linux desktops offer:
// - on X11 with XInput 2, raw button presses anywhere, less those that land on
//   the agent's own windows or icon (a global monitor sees other applications' presses only);
// - elsewhere (Wayland, X servers without XInput 2), the agent's windows losing
//   activation, which a press in another application causes.

#include "app/EventMonitor.h"

#include <functional>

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

} // namespace vantrel
