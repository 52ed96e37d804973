#pragma once
// One junk file as the scan found it: its size, for the panels, and what the
// clean needs to find the very same file again: the chain of folders from the
// scanned folder down to it (each with its device and inode) and the file's own
// identity (device, inode, size, modification time).

#include "oslinux/files/DirectoryWalk.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vantrel::vigil {

// A folder on the way from a scanned folder to its files. Shared by every file
// and subfolder below it, so a scan of many files keeps one record per folder.
struct ScannedFolder {
    std::shared_ptr<const ScannedFolder> parent; // none for a scanned folder itself
    std::string name;                            // one path component; a scanned folder's whole path
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    std::filesystem::path path() const;
    // The scanned folder this one lies in (itself for a scanned folder).
    const ScannedFolder& scanned() const;
};

struct FileModel {
    std::int64_t fileSize = 0; // bytes
    std::string name;          // the raw name; may hold any byte but '/' and NUL
    std::shared_ptr<const ScannedFolder> folder;
    os::FileIdentity identity;

    std::filesystem::path path() const;
    std::filesystem::path scannedFolder() const;
};

} // namespace vantrel::vigil
