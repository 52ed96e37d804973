#pragma once
// sway's IPC socket (sway-ipc(7), the i3 protocol): the one way a client can
// place a window of its own on sway, which centres every new floating window
// and offers no protocol to a client for its position.

#include <string>

namespace vantrel::os {

// The socket that SWAYSOCK names; none outside a sway session.
bool swaySessionAnswers();

// Runs one command (RUN_COMMAND); true when sway ran it ("success": true for
// each part). Blocks at most a fraction of a second: sway answers at once.
bool runSwayCommand(const std::string& command);

} // namespace vantrel::os
