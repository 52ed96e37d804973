#pragma once
// One junk file as the scan found it: its size, for the panels, and what the
// clean needs to find the very same file again: its name in its folder (the
// folder is an index into the list that holds the file, see JunkFileList.h) and
// the file's own identity (device, inode, size, modification and status-change
// time).

#include "oslinux/files/DirectoryWalk.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace vantrel::vigil {

// A file that lies in no folder of its list: the clean never deletes it.
inline constexpr std::uint32_t noFolder = std::numeric_limits<std::uint32_t>::max();

// Handed out by a JunkFileList and valid while the list lives.
struct FileModel {
    std::int64_t fileSize = 0; // bytes
    std::string_view name;     // the raw name, NUL-terminated; may hold any byte but '/' and NUL
    std::uint32_t folder = noFolder;
    os::FileIdentity identity;
};

} // namespace vantrel::vigil
