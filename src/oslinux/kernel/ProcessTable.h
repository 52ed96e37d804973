#pragma once
// The processes the kernel lists in /proc.

#include <cstdint>
#include <optional>

namespace vantrel::os {

// The numeric entries of /proc; absent when /proc cannot be listed.
std::optional<std::int64_t> countProcesses();

} // namespace vantrel::os
