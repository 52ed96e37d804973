#pragma once
// Hints to the kernel about memory the process is about to fill.

#include <cstddef>

namespace vantrel::os {

// Asks for transparent huge pages over the whole 2 MiB pages inside the range, so
// that filling a large buffer costs a few page faults instead of one per 4 KiB
// (each is dear under virtualisation). A hint only: ignored where unsupported.
void preferHugePages(void* address, std::size_t bytes);

} // namespace vantrel::os
