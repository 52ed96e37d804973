#pragma once
// Asking the kernel to give memory back: flush dirty pages (sync), drop the clean
// page cache and reclaimable slab objects (/proc/sys/vm/drop_caches = 3), and
// compact free memory (/proc/sys/vm/compact_memory = 1). Only an administrator
// may write those files. The values written are fixed; nothing comes from a caller.

#include <optional>
#include <string>

namespace vantrel::os {

// Does the release under systemPath(); none on success, else why it failed.
// A kernel without memory compaction (no compact_memory file) still counts as success.
std::optional<std::string> releaseKernelMemory();

} // namespace vantrel::os
