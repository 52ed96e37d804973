#pragma once
// Opening a URL with the desktop's handler for its scheme, as a file manager
// would: xdg-open with the URL as its one argument (an argument vector, never a
// shell line), started and left to run. Whether a handler exists and what it
// does is the desktop's business; nothing here waits for it or examines it.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::os {

// Starts xdg-open for url. The child sees the process environment with the
// roots' overrides applied (HOME, XDG_*). Returns whether the start itself
// worked; the child's exit is collected in the background so it leaves no zombie.
bool openURL(std::string_view url);

// The environment a started program sees: the process environment, with every
// variable that the roots name replaced by the roots' value.
std::vector<std::string> childEnvironment();

} // namespace vantrel::os
