#pragma once
// Hints to the kernel about memory the process is about to fill.

#include <cstddef>

namespace vantrel::os {

// Prepares a large buffer for filling at the cost of a few page faults instead of
// one per 4 KiB (each is dear under virtualisation): asks for transparent huge
// pages over the whole 2 MiB pages inside the range, and maps the partial pages
// at its two ends at once. Hints only: ignored where unsupported.
void prepareForFilling(void* address, std::size_t bytes);

// Gives the pages malloc holds free, in every thread's arena, back to the kernel:
// after a burst of work on several threads has freed tens of megabytes, a
// long-running process would otherwise keep them resident.
void returnFreedMemory();

} // namespace vantrel::os
