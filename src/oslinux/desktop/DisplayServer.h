#pragma once
// Whether a display server answers before anything tries to open a window on
// it: Qt aborts the process when its platform cannot connect, and a desktop
// agent started from a terminal without a desktop should say so instead.

#include <string>

namespace vantrel::os {

enum class DisplayServerKind { none, x11, wayland };

// The server that answers: Wayland when WAYLAND_DISPLAY names a socket that
// accepts a connection, else X11 when DISPLAY names a server that accepts one.
DisplayServerKind reachableDisplayServer();

} // namespace vantrel::os
