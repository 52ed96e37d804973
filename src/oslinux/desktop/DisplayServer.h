#pragma once
// Whether a display server answers before anything tries to open a window on
// it: Qt aborts the process when its platform cannot connect, and a desktop
// agent started from a terminal without a desktop should say so instead.

namespace vantrel::os {

// WAYLAND_DISPLAY names a socket (under XDG_RUNTIME_DIR unless absolute) that
// accepts a connection.
bool waylandDisplayAnswers();
// DISPLAY names an X server that accepts a connection; under a Wayland
// compositor that is XWayland.
bool x11DisplayAnswers();

} // namespace vantrel::os
