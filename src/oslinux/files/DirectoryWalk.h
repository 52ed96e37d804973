#pragma once
// Walking and deleting below a folder through open directory handles, for work
// that must never leave the folder it was given:
//   - every open refuses a symbolic link as its last component (O_NOFOLLOW),
//   - every name is looked up relative to its parent's handle (openat, fstatat,
//     unlinkat), so no path string is rebuilt between a check and the action,
//   - statuses never follow links (AT_SYMLINK_NOFOLLOW).
// Errors come back as std::error_code values; nothing here throws for an OS error.

#include "oslinux/files/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrel::os {

// What makes a file the same unchanged file: its device and inode, its size, its
// modification time, and its status-change time, which no program can set back
// and so tells a replacement that reused a freed inode number from the original.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

enum class EntryKind { regularFile, directory, symbolicLink, other, unknown };

struct FileStatus {
    EntryKind kind = EntryKind::unknown;
    FileIdentity identity;
    // The root of a mount: another file system, or a bind mount of the same one
    // (which shares its device number, so only this tells it apart).
    bool mountRoot = false;
    // Owner, group and permission bits (the mode without its type).
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t permissions = 0;
    // The kernel's identifier of the mount the entry lies in (the first field of mountinfo).
    std::uint64_t mountId = 0;
};

// Opens a folder by path; a symbolic link as the last component is refused (ELOOP).
FileDescriptor openFolder(const std::filesystem::path& path, std::error_code& error);

// Opens the folder `name` inside `parent`; refuses a symbolic link and anything not a folder.
// `name` must be one component and NUL-terminated (its data() is passed to the kernel).
FileDescriptor openSubfolder(const FileDescriptor& parent, std::string_view name, std::error_code& error);

// Statuses come from statx, without following links or triggering automounts.
// The status of an open handle.
std::optional<FileStatus> statusOf(const FileDescriptor& handle, std::error_code& error);

// The status of `name` inside `folder`, not following a link.
std::optional<FileStatus> statusAt(const FileDescriptor& folder, std::string_view name, std::error_code& error);

// The status of what `path` leads to now, every link on the way followed.
std::optional<FileStatus> statusAtPath(const std::filesystem::path& path, std::error_code& error);

// Opens `path` inside `parent` (relative to it, or absolute) as a folder; links on the
// way are followed, a link as the last component is refused (ELOOP).
FileDescriptor openFolderAt(const FileDescriptor& parent, const std::filesystem::path& path, std::error_code& error);

// A handle that only names a folder (O_PATH), for statuses and walking up, never
// for reading; every link on the way, the last one included, is followed.
FileDescriptor openFolderLocation(const std::filesystem::path& path, std::error_code& error);

// The folder holding `folder` ("..", a location handle); the root's parent is the root.
FileDescriptor openParentLocation(const FileDescriptor& folder, std::error_code& error);

// A location handle (see openFolderLocation) on the folder `name` inside `parent`; a
// symbolic link there is refused (ELOOP), anything not a folder too (ENOTDIR).
FileDescriptor openSubfolderLocation(const FileDescriptor& parent, std::string_view name, std::error_code& error);

// A handle on a symbolic link itself (O_PATH | O_NOFOLLOW), for its status and its target.
FileDescriptor openLink(const std::filesystem::path& path, std::error_code& error);
// The same for the link `name` inside `parent`.
FileDescriptor openLinkAt(const FileDescriptor& parent, std::string_view name, std::error_code& error);

// The path the kernel has for an open folder, as this process sees the file tree.
std::optional<std::filesystem::path> kernelPathOf(const FileDescriptor& handle, std::error_code& error);

// The target text of the link open at `link` (see openLink).
std::optional<std::string> linkTarget(const FileDescriptor& link, std::error_code& error);

// Removes the file (never a folder) `name` inside `folder`.
bool removeFileAt(const FileDescriptor& folder, std::string_view name, std::error_code& error);

// Calls `visit` for every entry of the folder except "." and "..", reading the
// folder once (getdents64). The name's data() is NUL-terminated and valid only
// during the call; the kind is what the folder itself records (may be unknown).
using EntryVisitor = std::function<void(std::string_view name, EntryKind kind)>;
bool forEachEntry(const FileDescriptor& folder, const EntryVisitor& visit, std::error_code& error);

} // namespace vantrel::os
