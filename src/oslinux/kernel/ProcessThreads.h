#pragma once
// The threads of this process, as the kernel lists and names them.

#include <cstddef>
#include <string_view>

namespace vantrel::os {

// Entries of /proc/self/task; 0 when the list cannot be read.
std::size_t threadCountOfThisProcess();

// Names the calling thread for ps, debuggers and log lines (cut to the kernel's 15 characters).
void setCurrentThreadName(std::string_view name);

} // namespace vantrel::os
