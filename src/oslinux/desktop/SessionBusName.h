#pragma once
// A well-known name on the session bus, owned for the life of the process: the
// bus gives it to one process at a time, which makes it the single-instance lock.

#include <string>

namespace vantrel::os {

enum class NameOwnership { owned, ownedElsewhere, noSessionBus };

// Asks for name without queueing and without letting a later owner take it over.
// The bus releases the name when the process's connection ends.
NameOwnership requestSessionBusName(const std::string& name);

} // namespace vantrel::os
