#pragma once
// Which folders the junk scan and the clean may work in at all: only the user's
// own cache, state and log folders. Whatever a variable like XDG_CACHE_HOME
// names, a folder is refused when
//   - it is a system folder (/, /etc, /usr, /var, /boot, /opt, /srv, /root, /tmp,
//     /var/tmp, /run, /home, /mnt, /media, ...) or lies inside one of the system
//     trees (/etc, /usr, /var, /boot, /opt, /srv, /dev, /proc, /sys, ...); the
//     temporary folders, /home, /root, /mnt, /media and the user's runtime folder
//     are refused themselves, but a folder of the user's inside them is fine;
//   - it is the home folder or holds it;
//   - someone else owns it;
//   - others may write to it: world-writable, or group-writable by a group other
//     than the user's private one (named after the user, no other members);
//   - root runs the agent and it lies neither in root's home folder nor in a
//     temporary folder: root owns every system folder, so ownership proves nothing.
// Folders are compared by device and inode, never by their path texts, so links,
// bind mounts and "." or ".." in a path change nothing. The system folders are
// those found at the well-known paths under os::roots().
//
// A bind mount shows a folder of a file system somewhere else, where walking up
// through ".." no longer passes the system tree it came from. So where a folder
// comes from is also looked up in the mount table: the root of its mount (a
// subfolder for a bind) and its place below the mount point give its place in
// its file system, and a place inside a system tree's place on the same device
// is refused like the tree itself. Layouts that bind the users' homes by design
// (/home bound from /var/home, Fedora Silverblue's ostree deployments) stay
// fine: their places lie inside /var/home's, which holds users' folders.
// Where a tree holds another file system (/boot/efi, a disk on /opt/data), that
// file system's place at the mount is a tree's place too, so a bind of one of
// its subfolders is refused wherever it is bound.
//
// The path is walked one component at a time. A folder given as a symbolic link
// (a cache moved to another disk) is followed once, when the user owns the link;
// the folder it leads to is what is checked, and a link to a link is refused. A
// link on the way to it is followed only when the user or root owns it (root
// owns the system's own, such as /var/run), and the same holds on the way a
// followed link's target takes.

#include "oslinux/files/DirectoryWalk.h"
#include "oslinux/kernel/MountedVolumes.h"
#include "platform/Vigil/JunkRules.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace vantrel::vigil {

struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FolderIdentity&) const = default;
};

// A folder opened for the scan or the clean, or the reason it was not.
struct JunkFolderAccess {
    os::FileDescriptor handle;             // open for reading only when the folder may be worked in
    os::FileStatus status;                 // of the folder reached (after the one link)
    std::vector<FolderIdentity> ancestors; // nearest first, up to the root
    std::string refusal;                   // why not, for a folder that is there but refused
    std::error_code error;                 // why it could not be opened at all (missing, unreadable)

    bool allowed() const { return handle.isOpen(); }
    FolderIdentity identity() const { return {status.identity.device, status.identity.inode}; }
};

// Where a folder lies in its file system: its device and its path from that file system's root.
struct FileSystemPlace {
    std::uint64_t device = 0;
    std::filesystem::path path;
};

// The place of a folder that this process sees at `path` in the mount `mountId`; none
// when the mount table does not list that mount or the path does not lie under it.
std::optional<FileSystemPlace> fileSystemPlace(const std::vector<os::MountEntry>& mounts, std::uint64_t mountId,
                                               const std::filesystem::path& path);

// The places of the file systems mounted at or inside a system tree, wherever
// else they are bound: a subfolder of /boot/efi's file system bound to a cache
// folder is still /boot/efi. Mounts at or inside the places that hold the users'
// own folders (/var/home, /var/tmp) are left out.
std::vector<FileSystemPlace> placesMountedInSystemTrees(const std::vector<os::MountEntry>& mounts);

// Inside (or at) one of the system trees' places, and not inside one of the places
// in them that hold the users' own folders.
bool liesInsideSystemTree(const FileSystemPlace& folder, const std::vector<FileSystemPlace>& systemTrees,
                          const std::vector<FileSystemPlace>& openInsideTrees);

class JunkFolderCheck {
public:
    // Reads who runs the agent, the home folders and the system folders, once.
    JunkFolderCheck();

    JunkFolderAccess open(const std::filesystem::path& folder) const;

    // Every file counts in the cache folder and below it; elsewhere only log files.
    JunkRule ruleFor(const JunkFolderAccess& access) const;

private:
    std::optional<std::string> refusalOf(const os::FileStatus& status,
                                         const std::vector<FolderIdentity>& ancestors) const;
    bool comesFromSystemTree(const os::FileDescriptor& handle, const os::FileStatus& status) const;
    bool isPrivateGroup(std::uint32_t group) const;

    std::uint32_t user_ = 0;
    std::optional<std::uint32_t> privateGroup_;
    std::vector<FolderIdentity> homes_;
    std::vector<FolderIdentity> holdersOfHomes_;
    std::vector<FolderIdentity> systemFolders_;   // refused themselves
    std::vector<FolderIdentity> systemTrees_;     // refused with everything inside
    std::vector<FolderIdentity> openInsideTrees_; // inside a tree, yet a user's folder may be inside them
    std::vector<FolderIdentity> rootsPlaces_;     // where root's own folders may be
    std::optional<std::vector<os::MountEntry>> mounts_;
    std::vector<FileSystemPlace> systemTreePlaces_;
    std::vector<FileSystemPlace> openInsideTreePlaces_;
    std::optional<FolderIdentity> cache_;
};

// The folders that hold `folder`, nearest first and the root last, found by walking up through "..".
std::optional<std::vector<FolderIdentity>> ancestorsOf(const os::FileDescriptor& folder, std::error_code& error);

} // namespace vantrel::vigil
